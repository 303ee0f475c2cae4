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

#include "arithmetic/extended.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/digit_tables.hpp"
#include "convert/model_facts.hpp"
#include "convert/model_loops.hpp"
#include "convert/short_copy.hpp"

namespace numerant::convert {

// The digits of n in base 2^BITS (at least one), moved to the top of a
// word and then taken a byte at a time from the table, from the left:
// written at `at`, exactly those; returns their end.
template <unsigned BITS>
char* write_bytes_digits(char* at, const ByteDigits<BITS>& table, std::uint64_t n) {
  constexpr unsigned bits = BITS;
  const unsigned width = n == 0 ? 1 : (static_cast<unsigned>(std::bit_width(n)) + bits - 1) / bits;
  return put_top_digits(at, table, n << (64 - bits * width), width, 0);
}

// The exact digits of an integer, with an optional `-`, written at `at`;
// returns their end. Bases 2 and 16 take them from the digits of each
// byte, and base 10, where there is room for speed (digit_tables.hpp), two
// at a time. There it is inlined into each caller (called, it cost the C
// entry 21 instructions more on `ff`); elsewhere it is one copy.
#if !NUMERANT_ROOM_FOR_SPEED
inline char* write_exact_digits(char* at, Base base, bool negative, std::uint64_t n) {
#else
[[gnu::always_inline]] inline char* write_exact_digits(char* at, Base base, bool negative,
                                                       std::uint64_t n) {
#endif
  if (negative) *at++ = '-';
  if (base == 2) return write_bytes_digits(at, BINARY_OCTETS, n);
  if (base == 16) return write_bytes_digits(at, HEX_PAIRS, n);
#if NUMERANT_ROOM_FOR_SPEED
  if (base == 10) return write_decimal_digits(at, n);
#endif
  char digits[64];  // 2^64 has 41 digits in base 3
  char* const end = digits + sizeof digits;
  const char* const start = DIGIT_WRITERS[static_cast<std::size_t>(base - MIN_BASE)](end, n);
  const auto count = static_cast<std::size_t>(end - start);
#if NUMERANT_ROOM_FOR_SPEED
  copy_short(at, start, count);
#else
  std::memcpy(at, start, count);  // one call, where room counts
#endif
  return at + count;
}

// integer_digits_by_model for a magnitude of 2^53 or more, in a base
// 2^shift.
//
// Shortcut: dividing by a power of two is exact, so is the floor of the
// quotient, and the remainder v - base * floor(q), the low shift bits of v,
// is a small integer that both formats hold exactly: the model writes the
// binary expansion of v, m * 2^e with m the 53-bit significand, shift bits
// a digit. Requires: magnitude >= 2^53 and finite. Writes the digits at
// `at`; returns their end.
inline char* write_binary_integer_digits(char* at, int shift, bool negative, double magnitude) {
  assert(magnitude >= static_cast<double>(arithmetic::binary64::EXACT_INTEGER_LIMIT) &&
         magnitude - magnitude == 0);
  // magnitude = m * 2^e, e >= 1
  const arithmetic::binary64::Fields fields = arithmetic::binary64::decode(magnitude);
  const std::uint64_t m = fields.significand;
  const int e = fields.exponent;
  const int count = (53 + e + shift - 1) / shift;
  assert(count <= static_cast<int>(MAX_INTEGER_DIGITS));
  const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
  if (negative) *at++ = '-';
  char* const end = at + count;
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
  return end;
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
// see write_binary_integer_digits; in any other base the model's loop computes
// them, each pass the arithmetic's own division step (the software
// arithmetic's in integer arithmetic).
// Writes the digits at `at`, exactly those; returns their end.
template <arithmetic::ExtendedArithmetic Arithmetic>
char* write_integer_digits(char* at, Base base, double v) {
  const bool negative = v < 0;
  const double magnitude = negative ? -v : v;
  if (magnitude < static_cast<double>(arithmetic::binary64::EXACT_INTEGER_LIMIT)) {
    return write_exact_digits(
        at, base, negative, static_cast<std::uint64_t>(arithmetic::binary64::to_int64(magnitude)));
  }
  if (is_power_of_two(base)) {
    return write_binary_integer_digits(at, std::countr_zero(static_cast<unsigned>(base)), negative,
                                       magnitude);
  }
  return write_digits_by_passes(at, v, [base](double v_) {
    const arithmetic::DivisionStep step = Arithmetic::division_step(v_, base);
    return DigitStep{step.quotient, digit_index(step.remainder)};
  });
}

// The same into a text.
template <arithmetic::ExtendedArithmetic Arithmetic>
void integer_digits(IntegerDigits& out, Base base, double v) {
  out.overwrite([&](char* chars, std::size_t) {
    return static_cast<std::size_t>(write_integer_digits<Arithmetic>(chars, base, v) - chars);
  });
}

}  // namespace numerant::convert
