// The two formats the x87 arithmetic of this program meets, named once:
// the 80-bit extended format it computes in, and the 64-bit double every
// step is stored to. And whether `long double` here is the extended format:
// the build files ask this very header, so the programs and the build agree.
#pragma once

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define NUMERANT_LONG_DOUBLE_IS_X87 1
#else
#define NUMERANT_LONG_DOUBLE_IS_X87 0
#endif

namespace numerant::arithmetic {

inline constexpr bool LONG_DOUBLE_IS_X87 = NUMERANT_LONG_DOUBLE_IS_X87 != 0;

// An extended value as its encoding: the sign and the 15-bit exponent
// biased by 16383, and the 64-bit significand with its integer bit
// explicit, given in that order. Held the other way round, the struct is
// the format in memory, as the x87 stores it (FSTP TBYTE) and loads it (FLD
// TBYTE), and as a long double that is the x87's holds it: the
// significand's eight bytes, then sign and exponent in two, little-endian,
// in its first ten bytes (a compiler pads it). So an inline assembly
// operand of this type is the unit's own, and a table of them is loaded by
// the x87 as it stands.
struct ExtendedBits {
  constexpr ExtendedBits() = default;
  constexpr ExtendedBits(std::uint16_t sign_exponent_bits, std::uint64_t significand_bits)
      : significand(significand_bits), sign_exponent(sign_exponent_bits) {}
  constexpr bool operator==(const ExtendedBits&) const = default;

  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
};
namespace extended80 {
inline constexpr std::uint32_t SIGN_BIT = 0x8000;       // of sign_exponent
inline constexpr std::uint32_t EXPONENT_MASK = 0x7FFF;  // all ones: infinity or not a number
inline constexpr std::int32_t EXPONENT_BIAS = 16383;

// An extended value's fields: its sign, its biased exponent (0 for zero and
// the denormals, EXPONENT_MASK for infinity and not a number), its
// significand, and the exponent of the significand's top bit, 2^63: a
// finite |v| = significand * 2^(exponent - 63) (denormals at the smallest
// normal exponent).
struct Fields {
  bool negative;
  std::uint32_t biased;
  std::uint64_t significand;
  std::int32_t exponent;
};

// The one decoder of the extended format.
constexpr Fields decode(const ExtendedBits& v) {
  const std::uint32_t biased = v.sign_exponent & EXPONENT_MASK;
  return {(v.sign_exponent & SIGN_BIT) != 0, biased, v.significand,
          (biased == 0 ? 1 : static_cast<std::int32_t>(biased)) - EXPONENT_BIAS};
}

// The format in memory is ExtendedBits' first ten bytes.
inline constexpr std::size_t MEMORY_BYTES = 10;
inline constexpr std::size_t SIGN_EXPONENT_OFFSET = sizeof(std::uint64_t);
static_assert(offsetof(ExtendedBits, sign_exponent) == SIGN_EXPONENT_OFFSET);

// The value held in the first ten bytes of `holder` (a long double of the
// x87's format), and the same bytes written from a value.
template <class Holder>
ExtendedBits read_memory(const Holder& holder) {
  static_assert(sizeof(Holder) >= MEMORY_BYTES);
  ExtendedBits bits{};
  std::memcpy(&bits.significand, &holder, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&holder) + SIGN_EXPONENT_OFFSET,
              sizeof bits.sign_exponent);
  return bits;
}
template <class Holder>
void write_memory(Holder& holder, const ExtendedBits& bits) {
  static_assert(sizeof(Holder) >= MEMORY_BYTES);
  std::memcpy(&holder, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&holder) + SIGN_EXPONENT_OFFSET, &bits.sign_exponent,
              sizeof bits.sign_exponent);
}
}  // namespace extended80

// The double: a sign, 11 exponent bits biased by 1023, 52 fraction bits
// under an implicit leading 1 (none in a subnormal, whose exponent bits are
// all zero; all ones are infinity or not a number).
namespace binary64 {
inline constexpr int FRACTION_BITS = 52;
inline constexpr std::uint64_t IMPLICIT_BIT = std::uint64_t{1} << FRACTION_BITS;
inline constexpr std::uint64_t FRACTION_MASK = IMPLICIT_BIT - 1;
inline constexpr std::uint32_t EXPONENT_MASK = 0x7FF;
inline constexpr std::int32_t EXPONENT_BIAS = 1023;
inline constexpr std::int32_t MIN_NORMAL_EXPONENT = 1 - EXPONENT_BIAS;  // -1022
// A finite positive double is m * 2^(biased - INTEGER_BIAS), m the 53-bit
// integer significand (the fraction with its leading 1), or a subnormal
// fraction * 2^-SUBNORMAL_SCALE.
inline constexpr int INTEGER_BIAS = EXPONENT_BIAS + FRACTION_BITS;  // 1075
inline constexpr int SUBNORMAL_SCALE = INTEGER_BIAS - 1;            // 1074
// 2^53: every integer below it is a double.
inline constexpr std::uint64_t EXACT_INTEGER_LIMIT = IMPLICIT_BIT << 1;

// A double's fields: its sign, its biased exponent (0 for zero and the
// subnormals, EXPONENT_MASK for infinity and not a number), and, where it is
// finite, |v| = significand * 2^exponent with the significand an integer
// (the fraction with its leading 1 for a normal double, the fraction alone
// for a subnormal one).
struct Fields {
  bool negative;
  std::uint32_t biased;
  std::uint64_t significand;
  int exponent;
};

// The one decoder of a double, every other reading of its bits goes through.
constexpr Fields decode(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<std::uint32_t>((bits >> FRACTION_BITS) & EXPONENT_MASK);
  const std::uint64_t fraction = bits & FRACTION_MASK;
  if (biased == 0) return {(bits >> 63) != 0, 0, fraction, -SUBNORMAL_SCALE};
  return {(bits >> 63) != 0, biased, fraction | IMPLICIT_BIT,
          static_cast<int>(biased) - INTEGER_BIAS};
}

// An integral double of magnitude below 2^63 as the signed 64-bit integer
// it is, the cast's own value. Where every double operation is done in
// software (NUMERANT_SOFTWARE_DOUBLES: the DOS programs), from its fields,
// since the 16-bit code generator cannot make that conversion.
#ifndef NUMERANT_SOFTWARE_DOUBLES
#define NUMERANT_SOFTWARE_DOUBLES 0
#endif
constexpr std::int64_t to_int64(double v) {
  if constexpr (NUMERANT_SOFTWARE_DOUBLES != 0) {
    const Fields f = decode(v);
    const std::uint64_t magnitude = f.exponent >= 0    ? f.significand << f.exponent
                                    : f.exponent > -64 ? f.significand >> -f.exponent
                                                       : 0;
    return static_cast<std::int64_t>(f.negative ? std::uint64_t{0} - magnitude : magnitude);
  } else {
    return static_cast<std::int64_t>(v);
  }
}
}  // namespace binary64

}  // namespace numerant::arithmetic
