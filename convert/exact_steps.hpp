// The pieces of the model's passes done in integer arithmetic, for the
// software arithmetic (model_digit_step in integer_digits.hpp,
// model_read_step in read_value.hpp): a value significand * 2^exponent, its
// roundings to the extended format and to a double (each decided by the
// software arithmetic's own rounding), a sum of two such values held
// exactly, and the double of a value. Only where the compiler has a 128-bit
// integer.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "arithmetic/soft/soft_extended.hpp"
#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"

#if NUMERANT_NATIVE_128
namespace numerant::convert::steps {

using arithmetic::soft::Native128;

// A value significand * 2^exponent, the significand below 2^64.
struct Scaled {
  std::uint64_t significand;
  int exponent;
};

// (high * 2^64 + low) * 2^exponent, high not zero, rounded to the 64 bits
// of the extended format, nearest and ties to even; `above` says the exact
// value lies a little above the 128 bits. The result's top bit is 2^63.
constexpr Scaled round_to_extended(std::uint64_t high, std::uint64_t low, int exponent,
                                   bool above) {
  assert(high != 0);
  const int s = std::countl_zero(high);
  // The top 64 bits, and the dropped ones moved up to the top of a word, so
  // that their half is 2^63, with `above` as a sticky last bit: the dropped
  // bits count whole units, so it can only turn an exact half into more
  // than half. The software arithmetic's own rounding decides.
  std::uint64_t kept = s == 0 ? high : (high << s) | (low >> (64 - s));
  const std::uint64_t dropped = (low << s) | (above ? 1U : 0U);
  if (arithmetic::rounds_up_to_extended(kept, dropped)) {
    ++kept;
    if (kept == 0) {  // carried out of 64 bits
      return {std::uint64_t{1} << 63, exponent + 64 - s + 1};
    }
  }
  return {kept, exponent + 64 - s};
}

// A value of the extended format, its top bit 2^63, rounded to a double's
// 53 bits, nearest and ties to even.
constexpr Scaled round_to_double(Scaled v) {
  assert(v.significand >> 63 != 0);
  std::uint64_t kept = v.significand >> 11;
  if (arithmetic::rounds_up(kept, v.significand << 53)) {  // the 11 dropped bits at the top
    ++kept;
    if (kept >> 53 != 0) return {kept >> 1, v.exponent + 12};
  }
  return {kept, v.exponent + 11};
}

// The model's two roundings of a value of 65 to 128 bits: to the extended
// format, then to a double.
constexpr Scaled round_twice(std::uint64_t high, std::uint64_t low, int exponent, bool above) {
  return round_to_double(round_to_extended(high, low, exponent, above));
}

// The sum of two values, as x * 2^exponent and `above`, ready for
// rounding.
struct Sum {
  Native128 x;
  int exponent;
  bool above;  // the exact sum lies a little above x (below x + 1)
};

// a + b, exact in 128 bits when the exponents differ by at most 63. Beyond
// that the greater value is moved up 63 bits and the lesser down the rest,
// its dropped bits kept only as `above`. Requires: both significands at
// least 2^52 (normalised as a double's or the extended format's are), so
// that x then has at least 116 bits, and any rounding to 64 bits drops every
// bit that `above` stands for.
constexpr Sum add(Scaled a, Scaled b) {
  assert(a.significand >= (std::uint64_t{1} << 52) && b.significand >= (std::uint64_t{1} << 52));
  if (a.exponent < b.exponent) {
    const Scaled greater = b;
    b = a;
    a = greater;
  }
  const int distance = a.exponent - b.exponent;
  const int lift = distance < 63 ? distance : 63;
  const int drop = distance - lift;  // b's bits below the sum's unit
  Native128 x = static_cast<Native128>(a.significand) << lift;
  bool above = false;
  if (drop == 0) {
    x += b.significand;
  } else if (drop < 64) {
    x += b.significand >> drop;
    above = (b.significand & ((std::uint64_t{1} << drop) - 1)) != 0;
  } else {
    above = true;
  }
  return {x, a.exponent - lift, above};
}

// A sum rounded to the extended format, nearest and ties to even, its top
// bit moved to 2^63.
constexpr Scaled round_to_extended(Sum sum) {
  const auto high = static_cast<std::uint64_t>(sum.x >> 64);
  const auto low = static_cast<std::uint64_t>(sum.x);
  if (high != 0) return round_to_extended(high, low, sum.exponent, sum.above);
  // Exact in 64 bits: nothing was dropped.
  assert(!sum.above && low != 0);
  const int lift = std::countl_zero(low);
  return {low << lift, sum.exponent - lift};
}

// A positive normal double as significand * 2^exponent.
inline Scaled scaled(double v) {
  assert(v > 0 && v - v == 0);
  const auto bits = std::bit_cast<std::uint64_t>(v);
  assert(bits >> arithmetic::binary64::FRACTION_BITS != 0);
  return {(bits & arithmetic::binary64::FRACTION_MASK) | arithmetic::binary64::IMPLICIT_BIT,
          static_cast<int>(bits >> arithmetic::binary64::FRACTION_BITS) -
              arithmetic::binary64::INTEGER_BIAS};
}

// A positive normal value of the extended format as significand *
// 2^exponent.
constexpr Scaled scaled(const arithmetic::ExtendedBits& v) {
  assert(v.significand >> 63 != 0);
  return {v.significand, static_cast<int>(v.sign_exponent & arithmetic::extended80::EXPONENT_MASK) -
                             arithmetic::extended80::EXPONENT_BIAS - 63};
}

// significand * 2^exponent as a double; significand < 2^53, and the value
// normal and below 2^1024.
inline double to_double(std::uint64_t significand, int exponent) {
  if (significand == 0) return 0.0;
  const auto value = static_cast<double>(significand);  // exact
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return std::bit_cast<double>(
      bits + (static_cast<std::uint64_t>(exponent) << arithmetic::binary64::FRACTION_BITS));
}

}  // namespace numerant::convert::steps
#endif
