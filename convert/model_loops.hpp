// The arithmetic model's own loops: how it reads an integer and a fraction
// text, and how it writes the digits of an integer part and of a fraction,
// every step in the 80-bit arithmetic `Arithmetic` and rounded to a double,
// as the original program computes them. The stage headers (read_value,
// integer_digits, fraction_digits) use these loops where no shortcut
// applies, and take a shortcut only where it gives the same digits, each
// with its reason; the tests hold every shortcut to these loops. (The
// model's powers are power<Arithmetic>() in power.hpp, whose table the
// reading loops take them from.)
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <numerant/convert.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "convert/alphabet.hpp"
#include "convert/model_facts.hpp"
#include "convert/power.hpp"

namespace numerant::convert {

// The digits of an integer part as a text: at most MAX_INTEGER_TEXT
// characters.
using IntegerDigits = ResultText;
using FractionDigits = FixedText<MAX_FRACTION_DIGITS>;

// The double nearest to 0.1, subtracted after negating a signed integer
// part so that a negative sign always gives a value below zero.
constexpr double SIGN_NUDGE = 0.1;

// The loop of integer_value_by_model around one term, `term(k, d, c)`, the
// sum c with digit d times base^k added: right to left, the exponent
// counting places from the right end, so a sign does not shift them; the
// sign, when it is `-`, applied last.
template <arithmetic::ExtendedArithmetic Arithmetic, class Term>
double integer_value_by_terms(std::string_view text, Term term) {
  double c = 0.0;
  const std::size_t n = text.size();
  for (std::size_t p = n; p >= 1; --p) {
    const char ch = text[p - 1];
    if (p == 1 && ch == '+') continue;
    if (p == 1 && ch == '-') {
      c = (Arithmetic::from_double(-c) - Arithmetic::from_double(SIGN_NUDGE)).to_double();
      continue;
    }
    c = term(static_cast<int>(n - p), digit_value(ch), c);
  }
  return c;
}

// The value of an integer text, sign included, read right to left.
template <arithmetic::ExtendedArithmetic Arithmetic>
double integer_value_by_model(Base base, std::string_view text) {
  return integer_value_by_terms<Arithmetic>(text, [base](int k, int d, double c) {
    return (table_power<Arithmetic>(base, k) * Arithmetic::from_integer(d) +
            Arithmetic::from_double(c))
        .to_double();
  });
}

// The value of a fraction text, read left to right: digit i (from 1) adds
// base^-i times its value.
template <arithmetic::ExtendedArithmetic Arithmetic>
double fraction_value_by_model(Base base, std::string_view text) {
  double c = 0.0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    c = (table_power<Arithmetic>(base, -static_cast<int>(i)) *
             Arithmetic::from_integer(digit_value(text[i - 1])) +
         Arithmetic::from_double(c))
            .to_double();
  }
  return c;
}

// One pass of the integer loop below: the next v, and the digit written.
struct DigitStep {
  double quotient;
  int digit;
};

// The loop of integer digits around one pass, `step(v)`: the digits come
// last first, then the sign and the digits in their order, written at
// `at`; returns their end.
template <class Step>
char* write_digits_by_passes(char* at, double v, Step step) {
  const bool negative = v < 0;
  if (negative) v = -v;
  char reversed[MAX_INTEGER_DIGITS];
  std::size_t count = 0;
  if (v == 0) reversed[count++] = '0';
  while (v > 0) {
    const DigitStep pass = step(v);
    assert(count < MAX_INTEGER_DIGITS);
    reversed[count++] = digit_char(pass.digit);
    v = pass.quotient;
  }
  if (negative) *at++ = '-';
  while (count > 0) *at++ = reversed[--count];
  return at;
}

// The digits of v by repeated division, as the model computes them.
// Requires: |v| integral, or integral plus SIGN_NUDGE (the floor of the first
// remainder drops the nudge). Past 2^53 the quotient can round up and a
// remainder fall outside 0..base-1: its index is written as the alphabet
// gives it (`#` outside 0..35). The loop ends because v at least halves with
// every pass.
template <arithmetic::ExtendedArithmetic Arithmetic>
void integer_digits_by_model(IntegerDigits& out, Base base, double v) {
  char digits[MAX_INTEGER_TEXT];
  const char* const end = write_digits_by_passes(digits, v, [base](double v_) {
    const double q = (Arithmetic::from_double(v_) / Arithmetic::from_integer(base)).to_double();
    const double fq = std::floor(q);
    const double r =
        (Arithmetic::from_double(v_) - Arithmetic::from_integer(base) * Arithmetic::from_double(fq))
            .to_double();
    return DigitStep{fq, digit_index(std::floor(r))};
  });
  out.assign({digits, static_cast<std::size_t>(end - digits)});
}

// The digits of a fraction v by repeated multiplication, as the model
// computes them, stopping when v is used up or after MAX_FRACTION_DIGITS
// digits; the last digit is never rounded. A fraction text of largest
// digits can read as 1, or by the roundings of its sum a hair above (in base
// 20, .JJJJJJJJJJJJJJJJ2333333 reads as 1 + 2^-52): its first digit is then
// `base`, as the model writes it.
template <arithmetic::ExtendedArithmetic Arithmetic>
void fraction_digits_by_model(FractionDigits& out, Base base, double v) {
  out.clear();
  for (std::size_t i = 0; v != 0 && i < MAX_FRACTION_DIGITS; ++i) {
    v = (Arithmetic::from_integer(base) * Arithmetic::from_double(v)).to_double();
    const int d = digit_index(std::floor(v));
    out.push_back(digit_char(d));
    v = (Arithmetic::from_double(v) - Arithmetic::from_integer(d)).to_double();
  }
}

}  // namespace numerant::convert
