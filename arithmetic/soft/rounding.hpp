// The one rounding of the software arithmetic. Every operation and every
// step hands its exact result here as a 64-bit significand with its top bit
// set, the bits below it, and the exponent of its top bit, and gets it back
// on a format's grid: the extended format's 64 bits or a double's 53, nearest
// and ties to even, the smallest exponents on the grid of the denormals, and
// past the largest finite value an overflow.
//
// Rounding to nearest treats both signs alike, so no sign is passed; the
// caller keeps its own.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::arithmetic::soft {

// A binary format's grid: its significand bits, and the exponents of the
// top bit of its smallest normal and its largest finite values.
struct Format {
  int precision;
  std::int32_t min_exponent;
  std::int32_t max_exponent;
};

inline constexpr Format EXTENDED_FORMAT{64, 1 - extended80::EXPONENT_BIAS,
                                        extended80::EXPONENT_BIAS};
inline constexpr Format DOUBLE_FORMAT{binary64::FRACTION_BITS + 1, binary64::MIN_NORMAL_EXPONENT,
                                      binary64::EXPONENT_BIAS};

// A rounded value: significand * 2^(exponent - 63), the significand's top
// bit set, or zero (significand 0) where even the smallest denormal was too
// large; `overflow` where it lies past the format's largest finite value.
struct Rounded {
  std::int32_t exponent;
  std::uint64_t significand;
  bool overflow;
};

// Round to nearest, ties to even: whether (kept, extra) rounds up, where the
// top bit of extra is the first bit dropped and the rest are sticky: above
// half, or half and kept odd, that is extra + (kept & 1) > HALF, said as
// one comparison that cannot overflow.
constexpr bool rounds_up(std::uint64_t kept, std::uint64_t extra) {
  constexpr std::uint64_t HALF = std::uint64_t{1} << 63;
  return extra > HALF - (kept & 1U);
}

// A planted fault, for the canary of the differential tests only: with
// NUMERANT_CANARY_TIES_AWAY the rounding to 64 bits takes ties away from
// zero, and those tests must see it. Never set in a real build.
#ifndef NUMERANT_CANARY_TIES_AWAY
#define NUMERANT_CANARY_TIES_AWAY 0
#endif
constexpr bool rounds_up_to_extended(std::uint64_t kept, std::uint64_t extra) {
  if constexpr (NUMERANT_CANARY_TIES_AWAY != 0) return extra >= std::uint64_t{1} << 63;
  return rounds_up(kept, extra);
}

// round's part for exponents below the normal range: as many more bits
// dropped as the exponent lies under it, on the grid of the denormals. Its
// own function, out of the way of the normal range's few instructions.
template <Format F>
constexpr Rounded round_below_normal(std::int32_t exponent, std::uint64_t significand,
                                     std::uint64_t extra) {
  assert(exponent < F.min_exponent);
  const std::int64_t below = std::int64_t{F.min_exponent} - exponent;
  const std::uint32_t drop =
      (64 - F.precision) + (below > 128 ? 128U : static_cast<std::uint32_t>(below));
  const Wide parts = shift_right_jam({significand, extra}, drop);
  std::uint64_t units = parts.high;  // below 2^63
  const bool up =
      F.precision == 64 ? rounds_up_to_extended(units, parts.low) : rounds_up(units, parts.low);
  if (up) ++units;
  if (units == 0) return {0, 0, false};
  // Back to a top bit of 2^63 (a carry may have reached the smallest normal).
  const std::uint32_t shift = leading_zeros(units);
  return {exponent + static_cast<std::int32_t>(drop) - static_cast<std::int32_t>(shift),
          units << shift, false};
}

// The exact value (significand + extra / 2^64) * 2^(exponent - 63), every
// bit below `extra` jammed into its lowest bit, on the grid of F. Requires:
// the top bit of significand set. F is a template argument so that each
// format's shifts are constants.
template <Format F>
constexpr Rounded round(std::int32_t exponent, std::uint64_t significand, std::uint64_t extra) {
  static_assert(F.precision >= 2 && F.precision <= 64 && F.min_exponent < F.max_exponent);
  assert((significand >> 63) != 0);
  constexpr std::uint32_t NARROWING = 64 - F.precision;  // the bits past the precision
  if (exponent >= F.min_exponent) [[likely]] {
    // In the normal range, every shift a constant.
    std::uint64_t units = significand >> NARROWING;
    std::uint64_t rest = extra;
    if constexpr (NARROWING != 0) {
      rest = (significand << (64 - NARROWING)) | (extra != 0 ? 1U : 0U);
    }
    const bool up = F.precision == 64 ? rounds_up_to_extended(units, rest) : rounds_up(units, rest);
    units += up ? 1U : 0U;
    // All ones rounded up (for 64 bits, wrapped to zero): a carry into the
    // next binade. Chosen without a branch, as the rounding itself: which
    // way a value rounds follows its low bits, which no predictor foresees.
    const bool carried = F.precision == 64 ? units == 0 : (units >> F.precision % 64) != 0;
    const std::int32_t rounded_exponent = exponent + (carried ? 1 : 0);
    return {rounded_exponent, carried ? std::uint64_t{1} << 63 : units << NARROWING,
            rounded_exponent > F.max_exponent};
  }
  return round_below_normal<F>(exponent, significand, extra);
}

// The double of a value rounded to DOUBLE_FORMAT, with the sign given.
constexpr double encode_double(bool negative, Rounded r) {
  const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
  constexpr std::uint64_t INFINITE_BITS = std::uint64_t{binary64::EXPONENT_MASK}
                                          << binary64::FRACTION_BITS;
  if (r.overflow) return std::bit_cast<double>(sign | INFINITE_BITS);
  if (r.significand == 0) return std::bit_cast<double>(sign);
  constexpr int NARROWING = 63 - binary64::FRACTION_BITS;  // 11
  if (r.exponent >= binary64::MIN_NORMAL_EXPONENT) {
    const auto field = static_cast<std::uint64_t>(r.exponent + binary64::EXPONENT_BIAS);
    return std::bit_cast<double>(sign | (field << binary64::FRACTION_BITS) |
                                 ((r.significand >> NARROWING) & binary64::FRACTION_MASK));
  }
  // A subnormal: on the grid already, so the shift drops only zeros.
  const int shift = NARROWING + (binary64::MIN_NORMAL_EXPONENT - r.exponent);
  assert(shift < 64 && (r.significand & ((std::uint64_t{1} << shift) - 1)) == 0);
  return std::bit_cast<double>(sign | (r.significand >> shift));
}

}  // namespace numerant::arithmetic::soft
