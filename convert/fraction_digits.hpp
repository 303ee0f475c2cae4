// Writing the fraction part: its digits in the output base by repeated
// multiplication, at most MAX_FRACTION_DIGITS of them, the last never
// rounded. Plain double arithmetic gives the model's digits here, and a
// power-of-two base gives them by the bits of the value.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <numerant/convert.hpp>

#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/digit_tables.hpp"
#include "convert/model_facts.hpp"
#include "convert/model_loops.hpp"

namespace numerant::convert {

// fraction_digits_by_model by the bits of v, for a base 2^SHIFT and v < 1.
//
// Shortcut: multiplying by a power of two is exact, so the model's digits
// are v's binary expansion, shift bits a digit, up to its last 1 bit or the
// cap. With v = m * 2^-k (m odd), shifted up so that k is a multiple of
// shift, digit t is the bits of m from k - t*shift up.
// Writes the digits at `at`, exactly those; returns their end.
template <int SHIFT>
char* write_binary_fraction_digits(char* at, double v) {
  static_assert(SHIFT >= 1 && SHIFT <= 5);
  constexpr int shift = SHIFT;
  assert(v >= 0 && v < 1);
  if (v == 0) return at;
  const arithmetic::binary64::Fields fields = arithmetic::binary64::decode(v);
#if NUMERANT_ROOM_FOR_SPEED  // digit_tables.hpp
  if constexpr (shift == 1 || shift == 4) {
    // From 2^-12 up, v's last bit at 2^-64 or above and its top bit below
    // 1, all of v's bits fit one word that starts at the point (bit 63 is
    // 2^-1): its digits are the word's top ones, its zeros first, up to the
    // digit that holds its last 1 bit, and no more than 64 / shift, below
    // the cap. The same digits as the general pass below, without the
    // passes' shifts. Where size counts, and in the DOS programs (whose
    // 64-bit shifts are 16-bit code: this path took 1,120 bytes of
    // N287.COM's segment), the general pass writes them all.
    if (fields.exponent >= -64) {
      const std::uint64_t word = fields.significand << (fields.exponent + 64);
      const auto count = static_cast<unsigned>(64 - std::countr_zero(word) + shift - 1) / shift;
      return put_top_digits(at, byte_digits<shift>(), word, count, 0);
    }
  }
#endif
  std::uint64_t m = fields.significand;
  int k = -fields.exponent;  // v = m * 2^-k
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  k -= zeros;
  const int pad = (shift - k % shift) % shift;  // m stays below 2^57
  m <<= pad;
  k += pad;
  const int count = std::min(static_cast<int>(MAX_FRACTION_DIGITS), k / shift);
  // Digits wholly above m's top bit are zeros; then m's own, shift bits each.
  const int leading = std::min(k >= 64 ? (k - 64) / shift : 0, count);
  if (leading > 0) std::memset(at, '0', static_cast<std::size_t>(leading));
  int t = leading;
  if constexpr (shift == 1 || shift == 4) {
    if (t < count) {
      // Bases 2 and 16: m's digits moved to the top of a word (k - shift *
      // leading bits, at most 64, as shift divides 64; below them zeros),
      // then the digits of its bytes from a table.
      const std::uint64_t word = m << (64 - (k - shift * leading));
      const auto digits = static_cast<unsigned>(count - t);
      const auto zero_digits = static_cast<unsigned>(t);
      put_top_digits(at + t, byte_digits<shift>(), word, digits, zero_digits);
    }
  } else {
    constexpr std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    for (; t < count; ++t) at[t] = DIGIT_SYMBOLS[(m >> (k - (t + 1) * shift)) & mask];
  }
  return at + count;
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
// Writes the digits at `at` (none for v = 0, and only then), exactly those;
// returns their end.
//
// Out of line: inlined into the front end's loop over the numbers (as
// link-time optimisation does, it being called once), g++ keeps v in a
// stack slot across this loop, a load and a store every digit, which costs
// more than the call.
[[gnu::noinline]] inline char* write_fraction_digits(char* at, Base base, double v) {
  assert(v >= 0 && v < 2);
  if (v < 1) {
    // Every power of two up to MAX_BASE by its bits.
    static_assert(MAX_BASE < 64);
    switch (base) {
      case 2: return write_binary_fraction_digits<1>(at, v);
      case 4: return write_binary_fraction_digits<2>(at, v);
      case 8: return write_binary_fraction_digits<3>(at, v);
      case 16: return write_binary_fraction_digits<4>(at, v);
      case 32: return write_binary_fraction_digits<5>(at, v);
      default: break;
    }
  }
  const double factor = base;
  char* const end = at + MAX_FRACTION_DIGITS;
  while (v != 0 && at < end) {
    v = factor * v;
    const int d = static_cast<int>(v);
    *at++ = digit_char(d);
    v = v - d;
  }
  return at;
}

// The same into a text.
inline void fraction_digits(FractionDigits& out, Base base, double v) {
  out.overwrite([&](char* chars, std::size_t) {
    return static_cast<std::size_t>(write_fraction_digits(chars, base, v) - chars);
  });
}

}  // namespace numerant::convert
