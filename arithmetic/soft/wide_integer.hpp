// 128-bit helpers for the software arithmetic, in standard C++ with the
// compiler's 128-bit integer used where it has one.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace numerant::arithmetic::soft {

#if defined(__SIZEOF_INT128__) && !defined(NUMERANT_PORTABLE_WIDE)
#define NUMERANT_NATIVE_128 1
__extension__ typedef unsigned __int128 Native128;  // a compiler extension: say so
#else
#define NUMERANT_NATIVE_128 0
#endif

// WebAssembly has no 64 x 64 -> 128-bit product: there the compiler makes
// the 128-bit one a call of a general 128 x 128-bit routine, and the four
// 32-bit products written out are faster (a quarter off a base-36 integer
// to base 3, whose digit steps are long divisions by products).
#if NUMERANT_NATIVE_128 && !defined(__wasm__)
#define NUMERANT_NATIVE_128_PRODUCT 1
#else
#define NUMERANT_NATIVE_128_PRODUCT 0
#endif

// An unsigned 128-bit value as two halves.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

// The full product a * b, from 32-bit halves.
constexpr Wide multiply_64x64_portable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFU, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFU, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  // The middle sum cannot overflow: three terms below 2^32 each.
  const std::uint64_t middle =
      (low_low >> 32) + (low_high & 0xFFFFFFFFU) + (high_low & 0xFFFFFFFFU);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFU)};
}

// The full product a * b.
constexpr Wide multiply_64x64(std::uint64_t a, std::uint64_t b) {
#if NUMERANT_NATIVE_128_PRODUCT
  const Native128 product = static_cast<Native128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return multiply_64x64_portable(a, b);
#endif
}

// The full product a * b for a factor b below 2^32 (a term's digit, say):
// from two 32-bit products where there is no 64 x 64-bit one.
constexpr Wide multiply_64x32_portable(std::uint64_t a, std::uint64_t b) {
  assert(b >> 32 == 0);
  const std::uint64_t low = (a & 0xFFFFFFFFU) * b;
  const std::uint64_t high = (a >> 32) * b;
  const std::uint64_t middle = (low >> 32) + (high & 0xFFFFFFFFU);  // below 2^33
  return {(high >> 32) + (middle >> 32), (middle << 32) | (low & 0xFFFFFFFFU)};
}
// (Where size counts, the DOS programs, the general product's one copy.)
constexpr Wide multiply_64x32(std::uint64_t a, std::uint64_t b) {
#if NUMERANT_NATIVE_128_PRODUCT || defined(__OPTIMIZE_SIZE__)
  return multiply_64x64(a, b);
#else
  return multiply_64x32_portable(a, b);
#endif
}

struct Division {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor by restoring division, one quotient bit a
// step. Requires: high < divisor, so the quotient fits 64 bits. The
// remainder stays below the divisor; the bit shifted out of it on doubling
// stands for 2^64, so the comparison needs no wider type.
constexpr Division divide_128_by_64_portable(std::uint64_t high, std::uint64_t low,
                                             std::uint64_t divisor) {
  assert(high < divisor);
  std::uint64_t remainder = high;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | ((low >> bit) & 1U);
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1U;
    }
  }
  return {quotient, remainder};
}

// (high * 2^64 + low) / divisor. Requires: high < divisor.
constexpr Division divide_128_by_64(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  assert(high < divisor);
#if NUMERANT_NATIVE_128
  const Native128 dividend = (static_cast<Native128>(high) << 64) | low;
  return {static_cast<std::uint64_t>(dividend / divisor),
          static_cast<std::uint64_t>(dividend % divisor)};
#else
  return divide_128_by_64_portable(high, low, divisor);
#endif
}

// value >> distance, with every bit shifted out or-ed into the lowest bit
// of the result ("jammed"), so that rounding still sees that the exact
// value lay above the result. Any distance is allowed.
constexpr Wide shift_right_jam(Wide value, std::uint32_t distance) {
  if (distance == 0) return value;
  if (distance < 64) {
    const std::uint64_t lost = value.low << (64 - distance);
    return {value.high >> distance,
            (value.high << (64 - distance)) | (value.low >> distance) | (lost != 0 ? 1U : 0U)};
  }
  if (distance < 128) {
    const std::uint32_t within = distance - 64;
    const std::uint64_t lost = (within == 0 ? 0 : value.high << (64 - within)) | value.low;
    return {0, (value.high >> within) | (lost != 0 ? 1U : 0U)};
  }
  return {0, (value.high | value.low) != 0 ? 1U : 0U};
}

// value + addend, which must not carry out of 128 bits.
constexpr Wide add_to(Wide value, std::uint64_t addend) {
  const std::uint64_t low = value.low + addend;
  assert(value.high != ~std::uint64_t{0} || low >= addend);
  return {value.high + (low < addend ? 1U : 0U), low};
}

// value << distance. Requires: distance < 128.
constexpr Wide shift_left(Wide value, std::uint32_t distance) {
  assert(distance < 128);
  if (distance == 0) return value;
  if (distance < 64) {
    return {(value.high << distance) | (value.low >> (64 - distance)), value.low << distance};
  }
  return {value.low << (distance - 64), 0};
}

constexpr std::uint32_t leading_zeros(std::uint64_t x) {
  return static_cast<std::uint32_t>(std::countl_zero(x));
}

}  // namespace numerant::arithmetic::soft
