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

// FOR_CALLS: the arithmetic of the calls that convert one number and give
// the caller's x87 flags back after it (the C and C++ entries); without it
// that of the runs, which hold the environment once for all their numbers
// (the programs, numerant_run).
template <bool FOR_CALLS>
class BasicHardwareExtended {
 public:
  // What the library says it computes with (numerant_arithmetic).
  static constexpr const char* NAME = "x87";
  // In a call a fraction's terms are the software arithmetic's steps, the
  // model's, and the reading may take the first from the table of them
  // (read_value.hpp); in a run they are the x87's own, a few instructions
  // each, no more than the lookup.
  static constexpr bool MODEL_FIRST_TERMS = FOR_CALLS;

  static BasicHardwareExtended from_double(double x) { return BasicHardwareExtended(x); }
  static BasicHardwareExtended from_integer(std::int32_t n) { return BasicHardwareExtended(n); }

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
    return model_term<BasicHardwareExtended>(power, digit, sum);
  }
  static DivisionStep division_step(double v, int base) {
    return soft::steps::division_step(v, base);
  }
  // In a call, a fraction's terms and the sign of an integer part below
  // 2^53 by the software arithmetic's steps too: the same values, and no
  // x87 flag raised. A flag the call raised is cleared for the caller on
  // the way out, one FNCLEX, which waits for the call's x87 work and holds
  // up what follows: 14.5 to base 2 took 80.0 ns with its one term on the
  // x87 and 39.2 with it here (bench/README.md). A run clears the flags
  // once, after all its numbers, and there the x87's terms are the
  // cheaper (439 instructions a number to base 2 against 717). An
  // integer's terms past 2^53 stay the x87's in a call too: by the steps,
  // each above the sum before it, they took as long, FNCLEX and all.
  static double fraction_term(const ExtendedBits& power, int digit, double sum) requires FOR_CALLS {
    return soft::steps::term(power, digit, sum);
  }
  static double negated_with_nudge(double c, double nudge) requires FOR_CALLS {
    return soft::steps::negated_with_nudge(c, nudge);
  }

  // From the 80-bit encoding, as the x87 stores it in memory: the bits are
  // that image, so the unit loads them where they stand (a power from the
  // table, one FLD TBYTE).
  static BasicHardwareExtended from_bits(const ExtendedBits& bits) {
    static_assert(sizeof(long double) <= sizeof(ExtendedBits));
    long double x;
    std::memcpy(&x, &bits, sizeof x);
    return BasicHardwareExtended(x);
  }

  [[nodiscard]] std::uint16_t sign_exponent_bits() const {
    return extended80::read_memory(value_).sign_exponent;
  }
  [[nodiscard]] std::uint64_t significand_bits() const {
    return extended80::read_memory(value_).significand;
  }

  friend BasicHardwareExtended operator+(BasicHardwareExtended a, BasicHardwareExtended b) {
    return BasicHardwareExtended(a.value_ + b.value_);
  }
  friend BasicHardwareExtended operator-(BasicHardwareExtended a, BasicHardwareExtended b) {
    return BasicHardwareExtended(a.value_ - b.value_);
  }
  friend BasicHardwareExtended operator*(BasicHardwareExtended a, BasicHardwareExtended b) {
    return BasicHardwareExtended(a.value_ * b.value_);
  }
  friend BasicHardwareExtended operator/(BasicHardwareExtended a, BasicHardwareExtended b) {
    return BasicHardwareExtended(a.value_ / b.value_);
  }

 private:
  explicit BasicHardwareExtended(long double x) : value_(x) {}
  long double value_;
};

using HardwareExtended = BasicHardwareExtended<false>;
using HardwareExtendedForCalls = BasicHardwareExtended<true>;

}  // namespace numerant::arithmetic

#endif
