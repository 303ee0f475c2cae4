// The x87 extended-precision arithmetic in software: the same values, bit
// for bit, as the hardware with its precision control at 64 bits and
// rounding to nearest, ties to even, on any CPU.
//
// A value is a sign, a wide exponent and a 64-bit significand whose top bit
// is set: value = significand * 2^(exponent - 63). Every finite result,
// including one too small for the normal range, is kept in that form; the
// software arithmetic's one rounding (rounding.hpp) puts it on the grid of
// the 80-bit format (64 bits, exponents -16382..16383, denormals below), and
// again on a double's for to_double, the second rounding.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

#include "arithmetic/model_steps.hpp"
#include "arithmetic/soft/rounding.hpp"
#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::arithmetic {

// The arithmetic on the grid of a format F: SoftExtended on the extended
// format's, the program's x87; SoftDouble on a double's, for the double
// operations of a machine with no floating point at all. The encoding
// (from_bits and the bits) and the model's steps are the extended format's.
template <soft::Format F>
class SoftArithmetic {
 public:
  static constexpr std::int32_t MIN_EXPONENT = soft::EXTENDED_FORMAT.min_exponent;  // -16382
  static constexpr std::int32_t MAX_EXPONENT = soft::EXTENDED_FORMAT.max_exponent;  // 16383
  // What the library says it computes with (numerant_arithmetic).
  static constexpr const char* NAME = "software";
  // On the extended format's grid, its terms are the model's, and the
  // reading may take a fraction's first from the table made by this very
  // arithmetic (read_value.hpp).
  static constexpr bool MODEL_FIRST_TERMS = F.precision == soft::EXTENDED_FORMAT.precision;

  enum class Kind : std::uint8_t { ZERO, FINITE, INFINITE, NOT_A_NUMBER };

  constexpr SoftArithmetic() = default;

  static constexpr SoftArithmetic from_double(double x);
  static constexpr SoftArithmetic from_integer(std::int32_t n);

  // The 80-bit encoding: 16 bits of sign and biased exponent, and the
  // significand with its explicit top bit. Unnormals read as not a number,
  // as the hardware treats them.
  static constexpr SoftArithmetic from_bits(const ExtendedBits& bits);
  [[nodiscard]] constexpr std::uint16_t sign_exponent_bits() const;
  [[nodiscard]] constexpr std::uint64_t significand_bits() const;

  // Rounded to nearest double, ties to even, with gradual underflow and
  // overflow to infinity.
  [[nodiscard]] constexpr double to_double() const;

  [[nodiscard]] constexpr Kind kind() const { return kind_; }

  // The model's steps (model_steps.hpp), in integer arithmetic
  // (soft_steps.hpp): the same values as model_term and
  // model_division_step over this arithmetic, in a fraction of the time.
  static double term(const ExtendedBits& power, int digit, double sum);
  static DivisionStep division_step(double v, int base);

  friend constexpr SoftArithmetic operator+(SoftArithmetic a, SoftArithmetic b) {
    return add(a, b);
  }
  friend constexpr SoftArithmetic operator-(SoftArithmetic a, SoftArithmetic b) {
    if (b.kind_ != Kind::NOT_A_NUMBER) b.negative_ = !b.negative_;
    return add(a, b);
  }
  friend constexpr SoftArithmetic operator*(SoftArithmetic a, SoftArithmetic b) {
    return multiply(a, b);
  }
  friend constexpr SoftArithmetic operator/(SoftArithmetic a, SoftArithmetic b) {
    return divide(a, b);
  }

 private:
  constexpr SoftArithmetic(Kind kind, bool negative, std::int32_t exponent,
                           std::uint64_t significand)
      : kind_(kind), negative_(negative), exponent_(exponent), significand_(significand) {}

  static constexpr SoftArithmetic zero(bool negative) { return {Kind::ZERO, negative, 0, 0}; }
  static constexpr SoftArithmetic infinity(bool negative) {
    return {Kind::INFINITE, negative, 0, 0};
  }
  // The hardware's default result of an invalid operation.
  static constexpr SoftArithmetic not_a_number() { return {Kind::NOT_A_NUMBER, true, 0, 0}; }

  // The exact value (significand + extra / 2^64) * 2^(exponent - 63),
  // every bit below `extra` jammed into its lowest bit, rounded to the
  // format F by the one rounding. Requires: the top bit of significand set.
  static constexpr SoftArithmetic round_to_format(bool negative, std::int32_t exponent,
                                                  std::uint64_t significand, std::uint64_t extra);

  static constexpr SoftArithmetic add(SoftArithmetic a, SoftArithmetic b);
  static constexpr SoftArithmetic multiply(SoftArithmetic a, SoftArithmetic b);
  static constexpr SoftArithmetic divide(SoftArithmetic a, SoftArithmetic b);
  static constexpr SoftArithmetic add_magnitudes(SoftArithmetic a, SoftArithmetic b, bool negative);
  static constexpr SoftArithmetic subtract_magnitudes(SoftArithmetic a, SoftArithmetic b,
                                                      bool negative);

  Kind kind_ = Kind::ZERO;
  bool negative_ = false;
  std::int32_t exponent_ = 0;
  std::uint64_t significand_ = 0;
};

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::round_to_format(bool negative, std::int32_t exponent,
                                                               std::uint64_t significand,
                                                               std::uint64_t extra) {
  const soft::Rounded r = soft::round<F>(exponent, significand, extra);
  if (r.overflow) return infinity(negative);
  if (r.significand == 0) return zero(negative);
  return {Kind::FINITE, negative, r.exponent, r.significand};
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::from_integer(std::int32_t n) {
  if (n == 0) return zero(false);
  const bool negative = n < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(n))
               : static_cast<std::uint64_t>(n);
  const std::uint32_t shift = soft::leading_zeros(magnitude);
  return {Kind::FINITE, negative, 63 - static_cast<std::int32_t>(shift), magnitude << shift};
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::from_double(double x) {
  const binary64::Fields v = binary64::decode(x);
  if (v.biased == binary64::EXPONENT_MASK) {
    return (v.significand & binary64::FRACTION_MASK) == 0 ? infinity(v.negative) : not_a_number();
  }
  if (v.significand == 0) return zero(v.negative);
  // Normalised, exact: a normal double's top bit is 2^52, a subnormal's lower.
  const std::uint32_t shift = soft::leading_zeros(v.significand);
  return {Kind::FINITE, v.negative, v.exponent + 63 - static_cast<std::int32_t>(shift),
          v.significand << shift};
}

template <soft::Format F>
constexpr double SoftArithmetic<F>::to_double() const {
  switch (kind_) {
    case Kind::ZERO: return soft::encode_double(negative_, {0, 0, false});
    case Kind::INFINITE: return soft::encode_double(negative_, {0, 0, true});
    case Kind::NOT_A_NUMBER: {
      // The hardware's default: the quiet bit alone in the fraction.
      const std::uint64_t sign = negative_ ? std::uint64_t{1} << 63 : 0;
      constexpr std::uint64_t QUIET =
          (std::uint64_t{binary64::EXPONENT_MASK} << binary64::FRACTION_BITS) |
          (binary64::IMPLICIT_BIT >> 1);
      return std::bit_cast<double>(sign | QUIET);
    }
    case Kind::FINITE: break;
  }
  return soft::encode_double(negative_,
                             soft::round<soft::DOUBLE_FORMAT>(exponent_, significand_, 0));
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::from_bits(const ExtendedBits& bits) {
  const extended80::Fields v = extended80::decode(bits);
  if (v.biased == extended80::EXPONENT_MASK) {
    return (v.significand << 1) == 0 ? infinity(v.negative) : not_a_number();
  }
  if (v.biased == 0) {
    if (v.significand == 0) return zero(v.negative);
    // A denormal, held normalised.
    const std::uint32_t shift = soft::leading_zeros(v.significand);
    return {Kind::FINITE, v.negative, v.exponent - static_cast<std::int32_t>(shift),
            v.significand << shift};
  }
  if ((v.significand >> 63) == 0) return not_a_number();
  return {Kind::FINITE, v.negative, v.exponent, v.significand};
}

template <soft::Format F>
constexpr std::uint16_t SoftArithmetic<F>::sign_exponent_bits() const {
  const std::uint32_t sign = negative_ ? extended80::SIGN_BIT : 0U;
  switch (kind_) {
    case Kind::ZERO: return static_cast<std::uint16_t>(sign);
    case Kind::INFINITE:
    case Kind::NOT_A_NUMBER: return static_cast<std::uint16_t>(sign | extended80::EXPONENT_MASK);
    case Kind::FINITE: break;
  }
  if (exponent_ < MIN_EXPONENT) return static_cast<std::uint16_t>(sign);
  return static_cast<std::uint16_t>(
      sign | static_cast<std::uint32_t>(exponent_ + extended80::EXPONENT_BIAS));
}

template <soft::Format F>
constexpr std::uint64_t SoftArithmetic<F>::significand_bits() const {
  switch (kind_) {
    case Kind::ZERO: return 0;
    case Kind::INFINITE: return std::uint64_t{1} << 63;
    case Kind::NOT_A_NUMBER: return std::uint64_t{3} << 62;
    case Kind::FINITE: break;
  }
  if (exponent_ < MIN_EXPONENT) return significand_ >> (MIN_EXPONENT - exponent_);
  return significand_;
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::add_magnitudes(SoftArithmetic a, SoftArithmetic b,
                                                              bool negative) {
  if (a.exponent_ < b.exponent_) std::swap(a, b);
  const auto distance =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(a.exponent_) - b.exponent_);
  const soft::Wide aligned = soft::shift_right_jam({b.significand_, 0}, distance);
  std::uint64_t sum = a.significand_ + aligned.high;
  std::uint64_t extra = aligned.low;
  std::int32_t exponent = a.exponent_;
  if (sum < a.significand_) {  // carried out of bit 63: one place right
    extra = (sum << 63) | (extra >> 1) | (extra & 1U);
    sum = (sum >> 1) | (std::uint64_t{1} << 63);
    ++exponent;
  }
  return round_to_format(negative, exponent, sum, extra);
}

// |a| - |b| with the sign `negative` when |a| > |b|, flipped when |a| < |b|.
template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::subtract_magnitudes(SoftArithmetic a,
                                                                   SoftArithmetic b,
                                                                   bool negative) {
  if (a.exponent_ < b.exponent_ ||
      (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
    std::swap(a, b);
    negative = !negative;
  }
  if (a.exponent_ == b.exponent_ && a.significand_ == b.significand_) return zero(false);
  const auto distance =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(a.exponent_) - b.exponent_);
  // With a distance of 2 or more at most one bit is lost to normalising, so
  // the jammed sticky bit still sits below every kept bit; with 0 or 1
  // nothing was jammed.
  const soft::Wide aligned = soft::shift_right_jam({b.significand_, 0}, distance);
  const std::uint64_t borrow = aligned.low != 0 ? 1U : 0U;
  const soft::Wide difference{a.significand_ - aligned.high - borrow,
                              std::uint64_t{0} - aligned.low};
  const std::uint32_t shift = difference.high != 0 ? soft::leading_zeros(difference.high)
                                                   : 64 + soft::leading_zeros(difference.low);
  const soft::Wide normalised = soft::shift_left(difference, shift);
  return round_to_format(negative, a.exponent_ - static_cast<std::int32_t>(shift), normalised.high,
                         normalised.low);
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::add(SoftArithmetic a, SoftArithmetic b) {
  if (a.kind_ == Kind::NOT_A_NUMBER || b.kind_ == Kind::NOT_A_NUMBER) {
    return not_a_number();
  }
  if (a.kind_ == Kind::INFINITE || b.kind_ == Kind::INFINITE) {
    if (a.kind_ == Kind::INFINITE && b.kind_ == Kind::INFINITE && a.negative_ != b.negative_) {
      return not_a_number();
    }
    return a.kind_ == Kind::INFINITE ? a : b;
  }
  if (a.kind_ == Kind::ZERO && b.kind_ == Kind::ZERO) {
    return zero(a.negative_ && b.negative_);
  }
  if (a.kind_ == Kind::ZERO) return b;
  if (b.kind_ == Kind::ZERO) return a;
  return a.negative_ == b.negative_ ? add_magnitudes(a, b, a.negative_)
                                    : subtract_magnitudes(a, b, a.negative_);
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::multiply(SoftArithmetic a, SoftArithmetic b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NOT_A_NUMBER || b.kind_ == Kind::NOT_A_NUMBER) {
    return not_a_number();
  }
  if (a.kind_ == Kind::INFINITE || b.kind_ == Kind::INFINITE) {
    if (a.kind_ == Kind::ZERO || b.kind_ == Kind::ZERO) return not_a_number();
    return infinity(negative);
  }
  if (a.kind_ == Kind::ZERO || b.kind_ == Kind::ZERO) return zero(negative);
  // Both significands in [2^63, 2^64): the product is in [2^126, 2^128).
  soft::Wide product = soft::multiply_64x64(a.significand_, b.significand_);
  std::int32_t exponent = a.exponent_ + b.exponent_ + 1;
  if ((product.high >> 63) == 0) {
    product = soft::shift_left(product, 1);
    --exponent;
  }
  return round_to_format(negative, exponent, product.high, product.low);
}

template <soft::Format F>
constexpr SoftArithmetic<F> SoftArithmetic<F>::divide(SoftArithmetic a, SoftArithmetic b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NOT_A_NUMBER || b.kind_ == Kind::NOT_A_NUMBER) {
    return not_a_number();
  }
  if (a.kind_ == Kind::INFINITE) {
    return b.kind_ == Kind::INFINITE ? not_a_number() : infinity(negative);
  }
  if (b.kind_ == Kind::INFINITE) return zero(negative);
  if (b.kind_ == Kind::ZERO) {
    return a.kind_ == Kind::ZERO ? not_a_number() : infinity(negative);
  }
  if (a.kind_ == Kind::ZERO) return zero(negative);
  // 65 quotient bits (64 kept and the first dropped) and a sticky remainder.
  // With a >= b the quotient lies in [1, 2): its top bit is 2^64 itself and
  // the rest comes from (a - b) / b. With a < b it lies in (1/2, 1): one more
  // bit is taken from the remainder.
  const std::uint64_t dividend = a.significand_;
  const std::uint64_t divisor = b.significand_;
  std::int32_t exponent = a.exponent_ - b.exponent_;
  std::uint64_t significand = 0;
  std::uint64_t extra = 0;
  if (dividend >= divisor) {
    const soft::Division part = soft::divide_128_by_64(dividend - divisor, 0, divisor);
    significand = (std::uint64_t{1} << 63) | (part.quotient >> 1);
    extra = (part.quotient << 63) | (part.remainder != 0 ? 1U : 0U);
  } else {
    const soft::Division part = soft::divide_128_by_64(dividend, 0, divisor);
    // The next quotient bit: is 2 * remainder >= divisor? (no overflow)
    const bool next = part.remainder >= divisor - part.remainder;
    const std::uint64_t rest = next ? part.remainder - (divisor - part.remainder)
                                    : part.remainder;  // 2*r - d, or just "r != 0"
    significand = part.quotient;
    extra = (next ? std::uint64_t{1} << 63 : 0) | (rest != 0 ? 1U : 0U);
    --exponent;
  }
  return round_to_format(negative, exponent, significand, extra);
}

using SoftExtended = SoftArithmetic<soft::EXTENDED_FORMAT>;
using SoftDouble = SoftArithmetic<soft::DOUBLE_FORMAT>;

}  // namespace numerant::arithmetic

// The steps, which use the roundings above.
#include "arithmetic/soft/soft_steps.hpp"  // IWYU pragma: export

namespace numerant::arithmetic {

template <soft::Format F>
inline double SoftArithmetic<F>::term(const ExtendedBits& power, int digit, double sum) {
  return soft::steps::term(power, digit, sum);
}

template <soft::Format F>
inline DivisionStep SoftArithmetic<F>::division_step(double v, int base) {
  return soft::steps::division_step(v, base);
}

}  // namespace numerant::arithmetic
