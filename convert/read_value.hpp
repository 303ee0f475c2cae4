// Reading the two parts of a number text into doubles, as the model does:
// digit by digit, each term power * digit + sum evaluated in the extended
// format and stored as a double.
#pragma once

#include <cassert>
#include <cstdint>
#include <numerant/number_syntax.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/model_loops.hpp"
#include "convert/number_parts.hpp"
#include "convert/power.hpp"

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

// integer_value_by_model, with its digits read exactly when their value is
// below 2^53 (by the checks' scan when it read them, `scanned`); the sign is
// then applied as the model does, last. Past 2^53, each of the model's terms
// is the arithmetic's own term step (the software arithmetic's in integer
// arithmetic).
template <arithmetic::ExtendedArithmetic Arithmetic>
double integer_value(Base base, std::string_view text, ScannedDigits scanned = {}) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view unsigned_text = text;
  if (negative || (!text.empty() && text.front() == '+')) unsigned_text.remove_prefix(1);
  std::uint64_t digits = scanned.value;
  const bool exact = scanned.known ? digits < arithmetic::binary64::EXACT_INTEGER_LIMIT
                                   : exact_integer_digits(base, unsigned_text, digits);
  if (!exact) {
    return integer_value_by_terms<Arithmetic>(text, [base](int k, int d, double c) {
      return Arithmetic::term(table_power_bits(base, k), d, c);
    });
  }
  const double c = static_cast<double>(digits);
  if (!negative) return c;
  return (Arithmetic::from_double(-c) - Arithmetic::from_double(SIGN_NUDGE)).to_double();
}

// The value of a fraction text, read left to right: digit i (from 1) adds
// base^-i times its value, each term the arithmetic's own term step (the
// software arithmetic's in integer arithmetic), as the model computes it.
template <arithmetic::ExtendedArithmetic Arithmetic>
double fraction_value(Base base, std::string_view text) {
  double c = 0.0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    c = Arithmetic::term(table_power_bits(base, -static_cast<int>(i)), digit_value(text[i - 1]), c);
  }
  return c;
}

}  // namespace numerant::convert
