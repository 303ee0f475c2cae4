// Whether `long double` here is the x87's 80-bit extended format: a 64-bit
// significand and the 15-bit exponent. The build files ask this very header
// the same question, so the programs and the build agree on it.
#pragma once

#include <cfloat>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define NUMERANT_LONG_DOUBLE_IS_X87 1
#else
#define NUMERANT_LONG_DOUBLE_IS_X87 0
#endif

namespace numerant {

inline constexpr bool LONG_DOUBLE_IS_X87 = NUMERANT_LONG_DOUBLE_IS_X87 != 0;

}  // namespace numerant
