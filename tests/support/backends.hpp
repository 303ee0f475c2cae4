// The arithmetic backends this machine can run, for typed tests, and hex
// views of reals for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "arithmetic/coprocessor/coprocessor_extended.hpp"
#include "arithmetic/hardware/hardware_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"

namespace numerant::testing {

#if NUMERANT_LONG_DOUBLE_IS_X87 && NUMERANT_HAS_COPROCESSOR_INSTRUCTIONS
// The x87 by long double, the same unit by its own instructions (as the
// DOS programs use it), and the software arithmetic.
using Backends = ::testing::Types<arithmetic::HardwareExtended, arithmetic::CoprocessorExtended,
                                  arithmetic::SoftExtended>;
#elif NUMERANT_LONG_DOUBLE_IS_X87
using Backends = ::testing::Types<arithmetic::HardwareExtended, arithmetic::SoftExtended>;
#else
using Backends = ::testing::Types<arithmetic::SoftExtended>;
#endif

// "0x3FB999999999999A (0.1)": the bits and the shortest decimal.
inline std::string hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%016llX (%.17g)",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)), x);
  return text;
}

}  // namespace numerant::testing
