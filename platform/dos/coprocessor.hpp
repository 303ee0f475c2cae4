// Is a coprocessor fitted, and is it an x87? The usual probe first: FNINIT
// and FNSTSW, which need no coprocessor to run (without one nothing is
// stored, and the status word keeps the value put there), and a control
// word as FNINIT leaves it. Then the significand: 1/3 rounded to 64 bits
// ends in ...AAAB on an x87, while a coprocessor that computes in doubles
// (DOSBox's, on hosts without an x87) gives ...A800: its extended results
// are not the x87's, and the model's digits would be a double's.
#pragma once

#include <cstdint>

#include "arithmetic/x87_format.hpp"

namespace numerant::platform::dos {

// Whether a coprocessor answers the probe at all (and is initialised).
inline bool coprocessor_answers() {
  std::uint16_t status = 0x5A5A;
  std::uint16_t control = 0;
  asm volatile("fninit\n\tfnstsw %0" : "+m"(status));
  if ((status & 0xFF) != 0) return false;
  asm volatile("fnstcw %0" : "=m"(control));
  return (control & 0x103F) == 0x003F;
}

// The extended value of 1/3 the fitted coprocessor computes. Requires:
// coprocessor_answers().
inline arithmetic::ExtendedBits coprocessor_third() {
  arithmetic::ExtendedBits image{};
  const std::int16_t three = 3;
  asm volatile("fld1\n\tfidivs %1\n\tfstpt %0\n\tfwait" : "=m"(image) : "m"(three));
  return image;
}

// 1/3 in the 80-bit format, rounded to nearest at 64 bits.
inline constexpr arithmetic::ExtendedBits X87_THIRD{0x3FFD, 0xAAAAAAAAAAAAAAABU};

// A coprocessor whose arithmetic is the x87's: the one the programs trust.
inline bool x87_fitted() {
  return coprocessor_answers() && coprocessor_third() == X87_THIRD;
}

}  // namespace numerant::platform::dos
