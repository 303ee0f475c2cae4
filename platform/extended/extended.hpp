// The extended-precision arithmetic the program is built with: the x87
// format in hardware where `long double` is it, unless the build asks for
// the software emulation (NUMERANT_USE_SOFT_FPU) or the target has no x87.
#pragma once

#include "platform/extended/hardware_extended.hpp"
#include "platform/extended/soft_extended.hpp"

namespace numerant {

#if NUMERANT_HAS_HARDWARE_EXTENDED && !defined(NUMERANT_USE_SOFT_FPU)
using Extended = HardwareExtended;
#else
using Extended = SoftExtended;
#endif

}  // namespace numerant
