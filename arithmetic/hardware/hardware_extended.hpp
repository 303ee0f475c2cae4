// The extended-precision arithmetic done by the floating-point unit itself:
// `long double` in the x87 80-bit format.
//
// Defined only where that is `long double` (arithmetic/x87_format.hpp).
//
// Relies on: LDBL_MANT_DIG == 64 (a 64-bit significand, so every operation
// rounds to 64 bits as the x87 does with its precision control at 64 bits),
// round to nearest, ties to even (the default control word on every x86
// system we build for), and no contraction of a product and a sum (the build
// passes -ffp-contract=off; the x87 has no fused multiply-add in any case).
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "arithmetic/model_steps.hpp"
#include "arithmetic/soft/soft_steps.hpp"
#include "arithmetic/x87_format.hpp"

#if NUMERANT_LONG_DOUBLE_IS_X87

namespace numerant::arithmetic {

class HardwareExtended {
 public:
  // What the library says it computes with (numerant_arithmetic).
  static constexpr const char* NAME = "x87";

  static HardwareExtended from_double(double x) { return HardwareExtended(x); }
  static HardwareExtended from_integer(std::int32_t n) { return HardwareExtended(n); }

  // The second rounding, from 64 to 53 bits. Where doubles are computed
  // with excess precision (FLT_EVAL_METHOD other than 0: the x87-only
  // build), a volatile store forces it, so a named double never carries
  // more than 53 bits; elsewhere a double lives in an SSE register or in
  // memory, and the conversion itself is the rounding.
  [[nodiscard]] double to_double() const {
#if FLT_EVAL_METHOD != 0
    volatile double stored = static_cast<double>(value_);
    return stored;
#else
    return static_cast<double>(value_);
#endif
  }

  // The model's steps: the term in this arithmetic's own operations; the
  // division step the software arithmetic's, a double division and
  // integer arithmetic, which gives the model's values exactly
  // (soft_steps.hpp) and took 0.69 of the whole run's time of the unit's
  // own division on 81-digit base-36 integers to base 3.
  static double term(const ExtendedBits& power, int digit, double sum) {
    return model_term<HardwareExtended>(power, digit, sum);
  }
  static DivisionStep division_step(double v, int base) {
    return soft::steps::division_step(v, base);
  }

  // From the 80-bit encoding, as the x87 stores it in memory: the bits are
  // that image, so the unit loads them where they stand (a power from the
  // table, one FLD TBYTE).
  static HardwareExtended from_bits(const ExtendedBits& bits) {
    static_assert(sizeof(long double) <= sizeof(ExtendedBits));
    long double x;
    std::memcpy(&x, &bits, sizeof x);
    return HardwareExtended(x);
  }

  [[nodiscard]] std::uint16_t sign_exponent_bits() const {
    return extended80::read_memory(value_).sign_exponent;
  }
  [[nodiscard]] std::uint64_t significand_bits() const {
    return extended80::read_memory(value_).significand;
  }

  friend HardwareExtended operator+(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ + b.value_);
  }
  friend HardwareExtended operator-(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ - b.value_);
  }
  friend HardwareExtended operator*(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ * b.value_);
  }
  friend HardwareExtended operator/(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ / b.value_);
  }

 private:
  explicit HardwareExtended(long double x) : value_(x) {}
  long double value_;
};

}  // namespace numerant::arithmetic

#endif
