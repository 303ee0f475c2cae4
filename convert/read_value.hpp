// Reading the two parts of a number text into doubles, as the model does:
// digit by digit, each term power * digit + sum evaluated in the extended
// format and stored as a double.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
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

// The arithmetic's own step for a fraction's term and for the sign of an
// exact integer part where it has one (the x87's take the software
// arithmetic's, which raise no x87 flag), and otherwise its term and its
// operations: the same values either way.
template <arithmetic::ExtendedArithmetic Arithmetic>
[[gnu::always_inline]] inline double fraction_term(const arithmetic::ExtendedBits& power, int digit,
                                                   double sum) {
  if constexpr (requires { Arithmetic::fraction_term(power, digit, sum); }) {
    return Arithmetic::fraction_term(power, digit, sum);
  } else {
    return Arithmetic::term(power, digit, sum);
  }
}
template <arithmetic::ExtendedArithmetic Arithmetic>
[[gnu::always_inline]] inline double negated_with_nudge(double c) {
  if constexpr (requires { Arithmetic::negated_with_nudge(c, SIGN_NUDGE); }) {
    return Arithmetic::negated_with_nudge(c, SIGN_NUDGE);
  } else {
    return (Arithmetic::from_double(-c) - Arithmetic::from_double(SIGN_NUDGE)).to_double();
  }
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
  return negative ? negated_with_nudge<Arithmetic>(c) : c;
}

#if !defined(__OPTIMIZE_SIZE__)
// The first terms of a fraction, none tested (C, E and w as in
// fraction_value's shortcut, below): c < 2, so C <= 0, and power i is at
// least 2^(-w * i - 2) (base <= 2^w, and the power's roundings keep it
// above half of 2^-w*i): the shortcut's test cannot pass for i up to
// 52 / w, so where speed counts those digits are read untested, their
// count looked up. (Where size counts, numerant-8086 and the DOS programs,
// one loop tests them all: a test does no harm, and a second loop takes
// 300 bytes.)
inline constexpr auto UNTESTED_FRACTION_DIGITS = [] {
  std::array<std::uint8_t, MAX_BASE + 1> counts{};
  for (unsigned b = MIN_BASE; b <= MAX_BASE; ++b) {
    counts[b] = static_cast<std::uint8_t>(52 / std::bit_width(b - 1));
  }
  return counts;
}();

#if !NUMERANT_COMPACT_POWERS
// Every fraction's first term, its sum 0, for every base and digit:
// base^-1 * digit rounded to the extended format and then to a double, as
// the model computes it, here while compiling, by the software arithmetic
// that makes the table of powers. A lookup for the term every fraction
// reads (about 60 instructions of integer arithmetic where the terms are
// the software arithmetic's steps: in a call, and in the software
// arithmetic's build).
using FirstTermRow = std::array<double, MAX_BASE>;
inline constexpr auto FIRST_FRACTION_TERMS = [] {
  std::array<FirstTermRow, MAX_BASE + 1> terms{};
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    const auto power = arithmetic::SoftExtended::from_bits(table_power_bits(base, -1));
    for (int digit = 0; digit < base; ++digit) {
      terms[static_cast<std::size_t>(base)][static_cast<std::size_t>(digit)] =
          (power * arithmetic::SoftExtended::from_integer(digit) +
           arithmetic::SoftExtended::from_double(0.0))
              .to_double();
    }
  }
  return terms;
}();
#endif

// The sum of the first `count` terms of a fraction's reading, none tested;
// requires count <= UNTESTED_FRACTION_DIGITS[base]. Inlined where a short
// fraction is read whole by it.
template <arithmetic::ExtendedArithmetic Arithmetic>
[[gnu::always_inline]] inline double untested_fraction_terms(Base base, std::string_view text,
                                                             std::size_t count) {
  double c = 0.0;
  std::size_t i = 1;
#if !NUMERANT_COMPACT_POWERS
  // Only in an arithmetic that says its terms are the model's and cost
  // more than the lookup: not in a coprocessor's (the x87's own term costs
  // no more, and in a run's loop the lookup cost 74 instructions a number
  // more on 70-digit base-3 fractions), nor in one that computes other
  // digits (the tests' coprocessor of doubles).
  constexpr bool by_table = requires {
    requires Arithmetic::MODEL_FIRST_TERMS;
  };
  if (by_table && count != 0) {
    c = FIRST_FRACTION_TERMS[static_cast<std::size_t>(base)]
                            [static_cast<std::size_t>(digit_value(text[0]))];
    i = 2;
  }
#endif
  for (; i <= count; ++i) {
    c = fraction_term<Arithmetic>(table_power_bits(base, -static_cast<int>(i)),
                                  digit_value(text[i - 1]), c);
  }
  return c;
}
#endif

// fraction_value_by_model, each term the arithmetic's own term step (the
// software arithmetic's in integer arithmetic), up to the first term that
// can no longer move the sum.
//
// Shortcut: with the sum c normal and its top bit at 2^C, and the next
// power at or below 2^(E + 1), each term power * d is below 2^(E + 1 + w),
// w the width of the base's largest digit. Once C >= E + 55 + w, that is at
// most 2^-54 of c's top bit: the model's product rounded to 64 bits is no
// larger, the sum of the two rounded to 64 bits lies at most a quarter of
// c's last place above c, and its double is c again. Every later power is
// smaller (base >= 2) and c stays as it is, so none of the terms left can
// move it either: a 70-digit base-3 fraction is done after about 36.
template <arithmetic::ExtendedArithmetic Arithmetic>
double fraction_value(Base base, std::string_view text) {
  double c = 0.0;
  std::size_t i = 1;
#if !defined(__OPTIMIZE_SIZE__)
  const std::size_t untested =
      std::min(text.size(), std::size_t{UNTESTED_FRACTION_DIGITS[static_cast<std::size_t>(base)]});
  c = untested_fraction_terms<Arithmetic>(base, text, untested);
  i = untested + 1;
  if (untested == text.size()) return c;  // the usual short fraction: no test at all
#endif
  // C >= E + 55 + w in the two formats' biased exponents.
  const auto width = static_cast<int>(std::bit_width(static_cast<unsigned>(base - 1)));
  const int margin =
      55 + width + arithmetic::binary64::EXPONENT_BIAS - arithmetic::extended80::EXPONENT_BIAS;
  for (; i <= text.size(); ++i) {
    const arithmetic::ExtendedBits& power = table_power_bits(base, -static_cast<int>(i));
    const auto c_biased = static_cast<int>(arithmetic::binary64::decode(c).biased);
    const auto power_biased = static_cast<int>(arithmetic::extended80::decode(power).biased);
    if (c_biased != 0 && c_biased >= power_biased + margin) break;
    c = fraction_term<Arithmetic>(power, digit_value(text[i - 1]), c);
  }
  return c;
}

}  // namespace numerant::convert
