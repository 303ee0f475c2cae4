// Writing the integer part: its digits in the output base by repeated
// division, as the model computes them, with the exact shortcuts that give
// the same digits faster (each with its reason).
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numerant/convert.hpp>
#include <type_traits>

#include "arithmetic/extended.hpp"
#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/digit_tables.hpp"
#include "convert/exact_steps.hpp"
#include "convert/model.hpp"
#include "convert/reference_model.hpp"

namespace numerant::convert {

// The exact digits of an integer, with an optional `-`.
inline void exact_digits(IntegerDigits& out, Base base, bool negative, std::uint64_t n) {
  char digits[72];  // a sign and 64 binary digits, with room for whole octets
  char* const end = digits + sizeof digits;
  char* start = end;
  if (base == 2) {
    // Eight digits a byte, then the leading zeros of the top byte dropped:
    // n has bit_width(n) digits, and 0 has one.
    const auto width = static_cast<std::ptrdiff_t>(n == 0 ? 1 : std::bit_width(n));
    do {
      start -= 8;
      std::memcpy(start, BINARY_OCTETS.digits[n & 0xFFU], 8);
      n >>= 8;
    } while (n != 0);
    start = end - width;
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
  const std::uint64_t m =
      (bits & arithmetic::binary64::FRACTION_MASK) | arithmetic::binary64::IMPLICIT_BIT;
  // magnitude = m * 2^e, e >= 1
  const int e = static_cast<int>(bits >> arithmetic::binary64::FRACTION_BITS) -
                arithmetic::binary64::INTEGER_BIAS;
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

#if NUMERANT_NATIVE_128
// One pass of integer_digits_by_model's loop in integer arithmetic, for the
// software arithmetic, whose general operations cost several times the
// x87's: for an integer v >= 0 below 2^1024 and a base of 2..36,
//   q = double(v / base), fq = floor(q), r = double(v - base * fq),
// each quotient and difference rounded first to 64 bits and then to a
// double, nearest and ties to even, as the model's are.
//
// Shortcut: v = M * 2^E (M < 2^53) and the base are exact in both formats.
// v / base is taken as the integer (N * 2^64) / base, N = M moved up to a
// top bit of 2^63, at least 122 bits, and a sticky remainder, then rounded
// twice. The product base * fq has at most 6 + 53 bits, so the model's
// rounding of it to 64 bits changes nothing; and v - base * fq is small and
// exact in both formats (see model_digit_step), so neither of its roundings
// changes it.
namespace steps {

// floor(x / base) by a multiplication: with M = ceil(2^64 / base) and
// x = q * base + r, x * M / 2^64 = q + r / base + x * e / (base * 2^64) for
// some 0 <= e < base, and for x < 2^58 the last term is below 0.57 / base,
// so the floor is q. (The divisions here are of 38 bits at most.)
struct SmallDivisor {
  std::uint64_t reciprocal;  // ceil(2^64 / base)

  explicit constexpr SmallDivisor(std::uint64_t base) : reciprocal(~std::uint64_t{0} / base + 1) {}
  [[nodiscard]] constexpr std::uint64_t quotient(std::uint64_t x) const {
    assert(x < (std::uint64_t{1} << 58));
    return static_cast<std::uint64_t>((static_cast<Native128>(x) * reciprocal) >> 64);
  }
};

}  // namespace steps

inline DigitStep model_digit_step(Base base, double v) {
  using namespace steps;
  assert(v >= 0 && std::floor(v) == v && base >= MIN_BASE && base <= MAX_BASE);
  const auto b = static_cast<std::uint64_t>(base);
  // v = M * 2^E, E >= 0.
  std::uint64_t m = 0;
  int e = 0;
  if (v >= EXACT_INTEGER_LIMIT) {
    const Scaled scaled_v = scaled(v);
    m = scaled_v.significand;
    e = scaled_v.exponent;
  } else {
    m = static_cast<std::uint64_t>(v);  // below 2^53: converted only here
  }
  if (m == 0) return {0.0, 0};
  // q: N * 2^64 / base, N = M moved up to a top bit of 2^63, by long
  // division 32 bits at a time, and the sticky remainder. The high 64 bits
  // hold 58 to 64 (N >= 2^63 and base < 2^6).
  const int lift = std::countl_zero(m);
  const std::uint64_t n = m << lift;
  const int exponent = e - lift - 64;  // v / base = (n * 2^64 / base) * 2^exponent
  const SmallDivisor divisor(b);
  std::uint64_t chunk = n >> 32;  // each chunk below 2^38: its remainder, then 32 bits
  const std::uint64_t top = divisor.quotient(chunk);
  chunk = ((chunk - top * b) << 32) | (n & 0xFFFFFFFFU);
  const std::uint64_t second = divisor.quotient(chunk);
  chunk = (chunk - second * b) << 32;
  const std::uint64_t middle = divisor.quotient(chunk);
  chunk = (chunk - middle * b) << 32;
  const std::uint64_t low = divisor.quotient(chunk);
  const bool above = chunk - low * b != 0;
  const std::uint64_t high = (top << 32) | second;
  const Scaled q = round_twice(high, (middle << 32) | low, exponent, above);
  // fq = floor(q) = F * 2^G, G >= 0.
  std::uint64_t f = q.significand;
  int g = q.exponent;
  if (g < 0) {
    f = g <= -64 ? 0 : f >> -g;
    g = 0;
  }
  // r = v - base * fq, exact as an integer scaled by 2^G. fq < v, so G <= E,
  // and E - G <= 7 (fq is about v / base, v below 2^59 when G = 0): both
  // terms are below 2^60 in units of 2^G. Their difference is far smaller:
  // q is v / base to within little more than half its unit 2^G (or, below
  // 2^53, fq to within one of it), so |r| is below base + 1 units of 2^G, and
  // both formats hold it exactly: no rounding.
  assert(g <= e && e - g <= 7);
  const std::uint64_t a = m << (e - g);
  const std::uint64_t product = b * f;
  if (a == product) return {to_double(f, g), 0};
  const bool negative = product > a;
  const Scaled r{negative ? product - a : a - product, g};
  assert(r.significand <= b);
  // digit_index: a magnitude from 2^63 on is no digit; else the low 16 bits
  // of the integer, as signed.
  int digit = NOT_A_DIGIT;
  if (r.exponent + (64 - std::countl_zero(r.significand)) <= 63) {
    std::uint64_t magnitude = r.significand << r.exponent;
    if (negative) magnitude = ~magnitude + 1;
    digit = static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude & 0xFFFFU));
  }
  return {to_double(f, g), digit};
}

// integer_digits_by_model over model_digit_step.
inline void integer_digits_by_steps(IntegerDigits& out, Base base, double v) {
  integer_digits_by_passes(out, v, [base](double v_) { return model_digit_step(base, v_); });
}
#endif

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
template <arithmetic::ExtendedArithmetic X87>
void integer_digits(IntegerDigits& out, Base base, double v) {
  const bool negative = v < 0;
  const double magnitude = negative ? -v : v;
  if (magnitude < EXACT_INTEGER_LIMIT) {
    exact_digits(out, base, negative, static_cast<std::uint64_t>(magnitude));
  } else if (is_power_of_two(base)) {
    binary_integer_digits(out, std::countr_zero(static_cast<unsigned>(base)), negative, magnitude);
  } else {
#if NUMERANT_NATIVE_128
    if constexpr (std::is_same_v<X87, arithmetic::SoftExtended>) {
      integer_digits_by_steps(out, base, v);
      return;
    }
#endif
    integer_digits_by_model<X87>(out, base, v);
  }
}

}  // namespace numerant::convert
