// The extended-precision arithmetic the program is built with: the x87
// format in hardware where `long double` is it, unless the build asks for
// the software emulation (NUMERANT_SOFT_FPU) or the target has no x87.
#pragma once

#include "platform/extended/hardware_extended.hpp"

#if !NUMERANT_HAS_HARDWARE_EXTENDED || defined(NUMERANT_USE_SOFT_FPU)
#error "this target's long double is not the x87 80-bit format and no software arithmetic is built"
#else
namespace numerant {
using Extended = HardwareExtended;
}  // namespace numerant
#endif
