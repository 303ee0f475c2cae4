// The stages of one conversion, written once over the extended-precision
// arithmetic type `Real` (HardwareExtended or SoftExtended), so that either
// backend can run the very same pipeline.
//
// The arithmetic model: every named value is a double; each expression is
// evaluated in Real (64-bit significand, each operation rounded to nearest,
// ties to even) and rounded once more to a double when it is stored.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "convert/alphabet.hpp"
#include "convert/checks.hpp"
#include "convert/convert.hpp"
#include "convert/power.hpp"

namespace numerant::pipeline {

// The double nearest to 0.1, subtracted after negating a signed integer
// part so that a negative sign always gives a value below zero.
constexpr double SIGN_NUDGE = 0.1;

using IntegerDigits = FixedText<MAX_INTEGER_TEXT>;
using FractionDigits = FixedText<MAX_FRACTION_DIGITS>;

// Splits at the first radix point; the sign stays with the integer text.
// Refuses a text with two or more radix points or one too long for a part.
Status split_number(std::string_view number_text, NumberText& integer_text,
                    NumberText& fraction_text);

// The integer conversion of the model: truncation to a signed 64-bit integer
// of which the low 16 bits, read as signed, are the digit index. A value
// whose magnitude reaches 2^63 has no such integer and gives NOT_A_DIGIT
// (written `#`), tested before any cast so that no conversion overflows.
// Requires: x integral (already passed through floor).
inline int digit_index(double x) {
  assert(std::floor(x) == x);
  constexpr double LIMIT = 9223372036854775808.0;  // 2^63
  if (!(x > -LIMIT && x < LIMIT)) return NOT_A_DIGIT;
  const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFU));
}

// Whether a base is 2, 4, 8, 16 or 32. (Not std::has_single_bit, which
// without a popcount instruction is a call into the compiler's runtime.)
constexpr bool is_power_of_two(Base base) {
  return base > 0 && (base & (base - 1)) == 0;
}

// 2^53: below it every integer is a double, and the shortcuts below hold.
constexpr double EXACT_INTEGER_LIMIT = 9007199254740992.0;

// The eight binary digits of every byte, most significant first.
struct OctetTable {
  char digits[256][8];
};
constexpr OctetTable make_octet_table() {
  OctetTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit)
      table.digits[byte][bit] = ((byte >> (7 - bit)) & 1U) ? '1' : '0';
  }
  return table;
}
inline constexpr OctetTable BINARY_OCTETS = make_octet_table();

// The value of the digits of an integer text, if it is below 2^53.
//
// Shortcut: then every term base^k * d of the model, and every partial sum
// (never above the whole), is an integer below 2^53, exact in the 64-bit
// format and in a double, so the model's value is the integer itself. A
// zero digit adds an exact zero however inexact its power.
inline bool exact_integer_digits(Base base, std::string_view digits, std::uint64_t& value) {
  constexpr std::uint64_t LIMIT = std::uint64_t{1} << 53;
  value = 0;
  for (char ch : digits) {
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit_value(ch));
    if (value >= LIMIT) return false;  // and no step can overflow: 2^53 * 36 < 2^64
  }
  return true;
}

// The value of an integer text, sign included, read right to left; the
// exponent counts places from the right end, so a sign does not shift them.
template <class Real>
double integer_value_by_model(Base base, std::string_view text) {
  double c = 0.0;
  const std::size_t n = text.size();
  for (std::size_t p = n; p >= 1; --p) {
    const char ch = text[p - 1];
    if (p == 1 && ch == '+') continue;
    if (p == 1 && ch == '-') {
      c = (Real::from_double(-c) - Real::from_double(SIGN_NUDGE)).to_double();
      continue;
    }
    const int k = static_cast<int>(n - p);
    const Real d = Real::from_integer(digit_value(ch));
    c = (table_power<Real>(base, k) * d + Real::from_double(c)).to_double();
  }
  return c;
}

// integer_value_by_model, with its digits read exactly when their value is
// below 2^53; the sign is then applied as the model does, last.
template <class Real>
double integer_value(Base base, std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view unsigned_text = text;
  if (negative || (!text.empty() && text.front() == '+')) unsigned_text.remove_prefix(1);
  std::uint64_t digits = 0;
  if (!exact_integer_digits(base, unsigned_text, digits)) {
    return integer_value_by_model<Real>(base, text);
  }
  const double c = static_cast<double>(digits);
  if (!negative) return c;
  return (Real::from_double(-c) - Real::from_double(SIGN_NUDGE)).to_double();
}

// The value of a fraction text, read left to right.
template <class Real>
double fraction_value(Base base, std::string_view text) {
  double c = 0.0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const Real d = Real::from_integer(digit_value(text[i - 1]));
    c = (table_power<Real>(base, -static_cast<int>(i)) * d + Real::from_double(c)).to_double();
  }
  return c;
}

// The digits of v by repeated division, as the model computes them.
// Requires: |v| integral, or integral plus SIGN_NUDGE (the floor of the first
// remainder drops the nudge). Past 2^53 the quotient can round up and a
// remainder fall outside 0..base-1: its index is written as the alphabet
// gives it (`#` outside 0..35). The loop ends because v at least halves with
// every pass.
template <class Real>
void integer_digits_by_model(IntegerDigits& out, Base base, double v) {
  out.clear();
  const bool negative = v < 0;
  if (negative) v = -v;
  char reversed[MAX_INTEGER_DIGITS];
  std::size_t count = 0;
  if (v == 0) reversed[count++] = '0';
  while (v > 0) {
    const double q = (Real::from_double(v) / Real::from_integer(base)).to_double();
    const double fq = std::floor(q);
    const double r =
        (Real::from_double(v) - Real::from_integer(base) * Real::from_double(fq)).to_double();
    assert(count < MAX_INTEGER_DIGITS);
    reversed[count++] = digit_char(digit_index(std::floor(r)));
    v = fq;
  }
  if (negative) out.push_back('-');
  while (count > 0) out.push_back(reversed[--count]);
}

// The exact digits of n in base BASE, BASE a constant, so that the division
// is a multiplication (or a shift).
// Writes them backwards from `end`; returns where they start.
template <unsigned BASE>
char* reversed_digits(char* end, std::uint64_t n) {
  do {
    *--end = DIGIT_SYMBOLS[n % BASE];
    n /= BASE;
  } while (n != 0);
  return end;
}

using DigitWriter = char* (*)(char*, std::uint64_t);

template <unsigned... OFFSETS>
constexpr std::array<DigitWriter, sizeof...(OFFSETS)> make_digit_writers(
    std::integer_sequence<unsigned, OFFSETS...>) {
  return {&reversed_digits<MIN_BASE + OFFSETS>...};
}

// reversed_digits for every base, by base - MIN_BASE.
inline constexpr auto DIGIT_WRITERS =
    make_digit_writers(std::make_integer_sequence<unsigned, MAX_BASE - MIN_BASE + 1>());

// The exact digits of an integer, with an optional `-`.
inline void exact_digits(IntegerDigits& out, Base base, bool negative, std::uint64_t n) {
  char digits[72];  // a sign and 64 binary digits, with room for whole octets
  char* const end = digits + sizeof digits;
  char* start = end;
  if (base == 2) {
    // Eight digits a byte, then the leading zeros of the top byte dropped.
    do {
      start -= 8;
      std::memcpy(start, BINARY_OCTETS.digits[n & 0xFFU], 8);
      n >>= 8;
    } while (n != 0);
    while (start < end - 1 && *start == '0') ++start;
  } else {
    start = DIGIT_WRITERS[static_cast<std::size_t>(base - MIN_BASE)](end, n);
  }
  if (negative) *--start = '-';
  out.assign({start, static_cast<std::size_t>(end - start)});
}

// integer_digits_by_model for a magnitude of 2^53 or more, in a base
// 2^shift.
//
// Shortcut: dividing by a power of two is exact, so is the floor of the
// quotient, and the remainder v - base * floor(q), the low shift bits of v,
// is a small integer that both formats hold exactly: the model writes the
// binary expansion of v, m * 2^e with m the 53-bit significand, shift bits
// a digit. Requires: magnitude >= 2^53 and finite.
inline void binary_integer_digits(IntegerDigits& out, int shift, bool negative, double magnitude) {
  assert(magnitude >= EXACT_INTEGER_LIMIT && magnitude - magnitude == 0);
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = static_cast<int>(bits >> 52) - 1075;  // magnitude = m * 2^e, e >= 1
  const int count = (53 + e + shift - 1) / shift;
  assert(count <= static_cast<int>(MAX_INTEGER_DIGITS));
  const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
  char digits[MAX_INTEGER_TEXT];
  char* const end = digits + sizeof digits;
  char* start = end;
  for (int j = 0; j < count; ++j) {  // digit j from the right: bits j*shift up of m * 2^e
    const int low = j * shift - e;   // the position in m of the digit's lowest bit
    std::uint64_t digit = 0;
    if (low >= 0) {
      digit = (m >> low) & mask;  // low < 53: the top digit holds m's top bit
    } else if (low + shift > 0) {
      digit = (m << -low) & mask;
    }
    *--start = DIGIT_SYMBOLS[digit];
  }
  if (negative) *--start = '-';
  out.assign({start, static_cast<std::size_t>(end - start)});
}

// integer_digits_by_model, with the exact digits of the integer part when
// |v| < 2^53.
//
// Shortcut: write |v| = N + f, N integral and f either 0 or what is left of
// the sign's nudge (f < 0.17, and then N < 2^50, or the nudge would have
// rounded away). Then v / base = m + (r + f) / base, with r = N mod base,
// lies at least (1 - f) / base below m + 1. By a power of two the quotient
// is exact. By any other base, the quotient's binade 2^e is below
// 2^53 / base, so at most 2^53 / (base + 1); rounding it to 64 bits moves it
// by at most 2^(e-64) and then to double by at most 2^(e-53), in all less
// than (1 + 2^-11) / (base + 1) < 1 / base, and with f > 0 less than
// 1 / (8 base). So floor(q) = m, the remainder v - base * m = r + f is exact
// in both formats, its floor is r, and from then on v = m is an integer: the
// digits are those of N.
//
// From 2^53 on, in a base 2^shift, the digits are the bits of the double,
// see binary_integer_digits; in any other base the model computes them.
template <class Real>
void integer_digits(IntegerDigits& out, Base base, double v) {
  const bool negative = v < 0;
  const double magnitude = negative ? -v : v;
  if (magnitude < EXACT_INTEGER_LIMIT) {
    exact_digits(out, base, negative, static_cast<std::uint64_t>(magnitude));
  } else if (is_power_of_two(base)) {
    binary_integer_digits(out, std::countr_zero(static_cast<unsigned>(base)), negative, magnitude);
  } else {
    integer_digits_by_model<Real>(out, base, v);
  }
}

// The digits of a fraction v by repeated multiplication, as the model
// computes them, stopping when v is used up or after MAX_FRACTION_DIGITS
// digits; the last digit is never rounded. A fraction text of largest
// digits can read as 1, or by the roundings of its sum a hair above (in base
// 20, .JJJJJJJJJJJJJJJJ2333333 reads as 1 + 2^-52): its first digit is then
// `base`, as the model writes it.
template <class Real>
void fraction_digits_by_model(FractionDigits& out, Base base, double v) {
  out.clear();
  for (std::size_t i = 0; v != 0 && i < MAX_FRACTION_DIGITS; ++i) {
    v = (Real::from_integer(base) * Real::from_double(v)).to_double();
    const int d = digit_index(std::floor(v));
    out.push_back(digit_char(d));
    v = (Real::from_double(v) - Real::from_integer(d)).to_double();
  }
}

// fraction_digits_by_model by the bits of v, for a base 2^shift and v < 1.
//
// Shortcut: multiplying by a power of two is exact, so the model's digits
// are v's binary expansion, shift bits a digit, up to its last 1 bit or the
// cap. With v = m * 2^-k (m odd), shifted up so that k is a multiple of
// shift, digit t is the bits of m from k - t*shift up.
inline void binary_fraction_digits(FractionDigits& out, int shift, double v) {
  assert(v >= 0 && v < 1);
  out.clear();
  if (v == 0) return;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<int>(bits >> 52);  // v is positive
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int k = 1074;  // a subnormal: m * 2^-1074
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    k = 1075 - biased;
  }
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  k -= zeros;
  const int pad = (shift - k % shift) % shift;  // m stays below 2^57
  m <<= pad;
  k += pad;
  const int count = std::min(static_cast<int>(MAX_FRACTION_DIGITS), k / shift);
  char digits[MAX_FRACTION_DIGITS + 8];
  // Digits wholly above m's top bit are zeros; then m's own, shift bits each.
  const int leading = std::min(k >= 64 ? (k - 64) / shift : 0, count);
  std::memset(digits, '0', static_cast<std::size_t>(leading));
  int t = leading;
  if (shift == 1) {
    // Base 2: eight digits a byte of m, from a table.
    for (; t + 8 <= count; t += 8) {
      const auto octet = static_cast<unsigned>((m >> (k - t - 8)) & 0xFFU);
      std::memcpy(digits + t, BINARY_OCTETS.digits[octet], 8);
    }
  }
  const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
  for (; t < count; ++t) digits[t] = DIGIT_SYMBOLS[(m >> (k - (t + 1) * shift)) & mask];
  out.assign({digits, static_cast<std::size_t>(count)});
}

// fraction_digits_by_model in plain double arithmetic, which gives the same
// digits with any backend; by the bits of v for a power-of-two base.
//
// Shortcut: base * v has at most 6 + 53 significant bits, so the model's
// product is exact in the 64-bit format and its one rounding to double is
// the rounding of a double multiplication. v < 72, so the integer
// conversion of its floor is a truncation. And v - d, with d <= v < d + 1,
// is exact in a double (for d >= 1, v <= 2d), as it is in the model.
// Requires: 0 <= v < 2 (a fraction value is at most a hair above 1).
inline void fraction_digits(FractionDigits& out, Base base, double v) {
  assert(v >= 0 && v < 2);
  const auto unsigned_base = static_cast<unsigned>(base);
  if (is_power_of_two(base) && v < 1) {
    binary_fraction_digits(out, std::countr_zero(unsigned_base), v);
    return;
  }
  const double factor = base;
  char digits[MAX_FRACTION_DIGITS];
  std::size_t count = 0;
  while (v != 0 && count < MAX_FRACTION_DIGITS) {
    v = factor * v;
    const int d = static_cast<int>(v);
    digits[count++] = digit_char(d);
    v = v - d;
  }
  out.assign({digits, count});
}

// The integer digits, then `.` and the fraction digits when there are any.
void join_number(ResultText& result, std::string_view integer_part, std::string_view fraction_part);

// The whole conversion over the backend `Real`: the checks, then split,
// read both parts, write both parts, join.
template <class Real>
Status convert_number_with(Base input_base, Base output_base, std::string_view number_text,
                           ResultText& result) {
  if (check_bases(input_base, output_base) != CONVERTED) return REFUSED;
  if (check_number_text(input_base, number_text) != CONVERTED) return REFUSED;
  NumberText integer_text;
  NumberText fraction_text;
  if (split_number(number_text, integer_text, fraction_text) != CONVERTED) return REFUSED;
  const double integer = integer_value<Real>(input_base, integer_text.view());
  const double fraction = fraction_value<Real>(input_base, fraction_text.view());
  IntegerDigits integer_part;
  FractionDigits fraction_part;
  integer_digits<Real>(integer_part, output_base, integer);
  fraction_digits(fraction_part, output_base, fraction);
  join_number(result, integer_part.view(), fraction_part.view());
  return CONVERTED;
}

}  // namespace numerant::pipeline
