// Random extended values for the differential tests, biased toward the
// cases where rounding goes wrong: ties, exact results, significands near
// powers of two, small integers (the bases and digits), values near 2^53
// and 2^63, the edges of the exponent range, and denormals.
#pragma once

#include <bit>
#include <cstdint>
#include <random>

#include "arithmetic/soft/soft_extended.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::testing {

using arithmetic::ExtendedBits;

class RandomExtended {
 public:
  explicit RandomExtended(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t bits() { return engine_(); }
  std::uint64_t below(std::uint64_t n) { return engine_() % n; }

  // A finite value, never an unnormal (which the hardware treats as invalid
  // while the software reads it as not a number).
  arithmetic::ExtendedBits next() {
    const std::uint16_t sign = below(4) == 0 ? 0x8000U : 0U;
    const std::uint64_t top = std::uint64_t{1} << 63;
    switch (below(12)) {
      case 0: {  // a double, as the pipeline feeds them
        double x = std::bit_cast<double>(bits());
        if (x != x || x - x != 0) x = 1.5;
        const arithmetic::SoftExtended e = arithmetic::SoftExtended::from_double(x);
        return {e.sign_exponent_bits(), e.significand_bits()};
      }
      case 1:  // a small integer: bases, digits, counters
        return from_integer(static_cast<std::int32_t>(below(80)) - 3, sign);
      case 2:  // few significant bits: exact results and exact ties
        return {near_one(sign, 64), top | (bits() & 0x7FFFFFFF00000000U)};
      case 3:  // just above or below a power of two
        return {near_one(sign, 64), below(2) == 0 ? top | below(4) : ~std::uint64_t{0} - below(4)};
      case 4:  // near 2^53 and 2^63
        return {static_cast<std::uint16_t>(sign | (16383 + (below(2) == 0 ? 53 : 63) - below(2))),
                top | (below(2) == 0 ? below(8) : (~std::uint64_t{0} >> 1) - below(8)) |
                    (below(2) == 0 ? 0 : bits() & 0x7FFU)};
      case 5:  // the top of the exponent range: overflow
        return {static_cast<std::uint16_t>(sign | (32766 - below(70))), top | bits()};
      case 6:  // the bottom: underflow and denormal results
        return {static_cast<std::uint16_t>(sign | (1 + below(70))), top | bits()};
      case 7:  // a denormal operand
        return {sign, bits() >> (1 + below(63))};
      case 8:  // a double's 53 bits, exponent anywhere moderate
        return {near_one(sign, 200), top | (bits() & ~std::uint64_t{0x7FF})};
      case 9:  // zero
        return {sign, 0};
      default:  // any significand, exponent moderate
        return {near_one(sign, 2000), top | bits()};
    }
  }

 private:
  std::uint16_t near_one(std::uint16_t sign, std::uint64_t spread) {
    return static_cast<std::uint16_t>(sign | (16383 - spread / 2 + below(spread)));
  }

  // A small integer, given the sign bit (or, if negative, negative anyway).
  static arithmetic::ExtendedBits from_integer(std::int32_t n, std::uint16_t sign) {
    const arithmetic::SoftExtended e = arithmetic::SoftExtended::from_integer(n);
    return {static_cast<std::uint16_t>(e.sign_exponent_bits() | sign), e.significand_bits()};
  }

  std::mt19937_64 engine_;
};

}  // namespace numerant::testing
