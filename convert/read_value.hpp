// Reading the two parts of a number text into doubles, as the model does:
// digit by digit, each term power * digit + sum evaluated in the extended
// format and stored as a double.
#pragma once

#include <cassert>
#include <cstdint>
#include <numerant/number_syntax.hpp>
#include <string_view>
#include <type_traits>

#include "arithmetic/extended.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/exact_steps.hpp"
#include "convert/power.hpp"
#include "convert/reference_model.hpp"

namespace numerant::convert {

// The value of the digits of an integer text, if it is below 2^53.
//
// Shortcut: then every term base^k * d of the model, and every partial sum
// (never above the whole), is an integer below 2^53, exact in the 64-bit
// format and in a double, so the model's value is the integer itself. A
// zero digit adds an exact zero however inexact its power.
inline bool exact_integer_digits(Base base, std::string_view digits, std::uint64_t& value) {
  constexpr std::uint64_t LIMIT = arithmetic::binary64::EXACT_INTEGER_LIMIT;
  value = 0;
  for (char ch : digits) {
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit_value(ch));
    if (value >= LIMIT) return false;  // and no step can overflow: 2^53 * 36 < 2^64
  }
  return true;
}

#if NUMERANT_NATIVE_128
// One term of integer_value_by_model's loop in integer arithmetic, for the
// software arithmetic: for a digit d < base and an integer c >= 0,
//   double(power(base, k) * d + c),
// the product and the sum each rounded to 64 bits, and the sum then to a
// double, nearest and ties to even, as the model's are.
//
// Shortcut: the power is the table's, P * 2^E with P its 64-bit
// significand, so the exact product P * d (d < 2^6) fits 128 bits and is
// rounded once, as the model rounds it; c is exact in both formats, and
// steps::add holds the sum exactly, or, where the two lie more than 63
// places apart, exactly enough for its rounding to 64 bits. A zero digit
// adds an exact zero: c itself.
inline double model_read_step(Base base, int k, int d, double c) {
  assert(base >= MIN_BASE && base <= MAX_BASE && d >= 0 && d < base && c >= 0);
  if (d == 0) return c;
  const steps::Scaled power = steps::scaled(table_power_bits(base, k));
  // P * d: P >= 2^63, so from d = 2 on the product has more than 64 bits.
  steps::Scaled sum = power;
  if (d > 1) {
    const steps::Native128 product =
        static_cast<steps::Native128>(power.significand) * static_cast<unsigned>(d);
    sum = steps::round_to_extended(static_cast<std::uint64_t>(product >> 64),
                                   static_cast<std::uint64_t>(product), power.exponent, false);
  }
  if (c != 0) sum = steps::round_to_extended(steps::add(sum, steps::scaled(c)));
  const steps::Scaled rounded = steps::round_to_double(sum);
  return steps::to_double(rounded.significand, rounded.exponent);
}

// integer_value_by_model over model_read_step.
inline double integer_value_by_steps(Base base, std::string_view text) {
  return integer_value_by_terms<arithmetic::SoftExtended>(
      text, [base](int k, int d, double c) { return model_read_step(base, k, d, c); });
}
#endif

// integer_value_by_model, with its digits read exactly when their value is
// below 2^53; the sign is then applied as the model does, last. Past 2^53,
// the software arithmetic takes the model's terms in integer arithmetic.
template <arithmetic::ExtendedArithmetic X87>
double integer_value(Base base, std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view unsigned_text = text;
  if (negative || (!text.empty() && text.front() == '+')) unsigned_text.remove_prefix(1);
  std::uint64_t digits = 0;
  if (!exact_integer_digits(base, unsigned_text, digits)) {
#if NUMERANT_NATIVE_128
    if constexpr (std::is_same_v<X87, arithmetic::SoftExtended>) {
      return integer_value_by_steps(base, text);
    }
#endif
    return integer_value_by_model<X87>(base, text);
  }
  const double c = static_cast<double>(digits);
  if (!negative) return c;
  return (X87::from_double(-c) - X87::from_double(SIGN_NUDGE)).to_double();
}

// The value of a fraction text, read left to right.
template <arithmetic::ExtendedArithmetic X87>
double fraction_value(Base base, std::string_view text) {
  double c = 0.0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const X87 d = X87::from_integer(digit_value(text[i - 1]));
    c = (table_power<X87>(base, -static_cast<int>(i)) * d + X87::from_double(c)).to_double();
  }
  return c;
}

}  // namespace numerant::convert
