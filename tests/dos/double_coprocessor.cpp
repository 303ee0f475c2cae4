// numerant-doubles: the program as it computes on a coprocessor whose
// arithmetic is a double's (DOSBox's, on a host without an x87): the tests
// hold numerant-287 under DOSBox to it, byte for byte, so that where its
// digits differ from the x87's, they differ just as a double's precision
// makes them.
//
// What such a coprocessor does with the program's instructions: every
// operation rounds once to a double (SoftDouble), integers and doubles load
// exactly, a result stored in the 80-bit format is exact, and an 80-bit
// value loaded (the powers of the table) keeps the top 53 bits of its
// significand, the rest cut off.
#include <bit>
#include <cstdint>
#include <numerant/convert.hpp>

#include "arithmetic/model_steps.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/write_number.hpp"

namespace numerant {
namespace {

using arithmetic::SoftDouble;
namespace binary64 = arithmetic::binary64;
namespace extended80 = arithmetic::extended80;

class DoubleCoprocessor {
 public:
  static constexpr const char* NAME = "doubles";

  static DoubleCoprocessor from_double(double x) {
    return DoubleCoprocessor(SoftDouble::from_double(x));
  }
  static DoubleCoprocessor from_integer(std::int32_t n) {
    return DoubleCoprocessor(SoftDouble::from_integer(n));
  }
  // The 80-bit value cut to a double's 53 bits (finite, normal values: the
  // powers of a base).
  static DoubleCoprocessor from_bits(const arithmetic::ExtendedBits& extended) {
    const extended80::Fields f = extended80::decode(extended);
    const auto field = static_cast<std::uint64_t>(f.exponent + binary64::EXPONENT_BIAS);
    const std::uint64_t bits = (f.negative ? std::uint64_t{1} << 63 : 0) |
                               (field << binary64::FRACTION_BITS) |
                               ((f.significand >> 11) & binary64::FRACTION_MASK);
    return from_double(std::bit_cast<double>(bits));
  }
  [[nodiscard]] double to_double() const { return value_.to_double(); }
  [[nodiscard]] std::uint16_t sign_exponent_bits() const { return value_.sign_exponent_bits(); }
  [[nodiscard]] std::uint64_t significand_bits() const { return value_.significand_bits(); }

  static double term(const arithmetic::ExtendedBits& power, int digit, double sum) {
    return arithmetic::model_term<DoubleCoprocessor>(power, digit, sum);
  }
  static arithmetic::DivisionStep division_step(double v, int base) {
    return arithmetic::model_division_step<DoubleCoprocessor>(v, base);
  }

  friend DoubleCoprocessor operator+(DoubleCoprocessor a, DoubleCoprocessor b) {
    return DoubleCoprocessor(a.value_ + b.value_);
  }
  friend DoubleCoprocessor operator-(DoubleCoprocessor a, DoubleCoprocessor b) {
    return DoubleCoprocessor(a.value_ - b.value_);
  }
  friend DoubleCoprocessor operator*(DoubleCoprocessor a, DoubleCoprocessor b) {
    return DoubleCoprocessor(a.value_ * b.value_);
  }
  friend DoubleCoprocessor operator/(DoubleCoprocessor a, DoubleCoprocessor b) {
    return DoubleCoprocessor(a.value_ / b.value_);
  }

 private:
  explicit DoubleCoprocessor(SoftDouble value) : value_(value) {}
  SoftDouble value_;
};

static_assert(arithmetic::ExtendedArithmetic<DoubleCoprocessor>);

}  // namespace

Status convert::write_number(Base input_base, Base output_base, std::string_view number_text,
                             char* to, std::size_t& length, Verdict& verdict) {
  return write_number_with<DoubleCoprocessor>(input_base, output_base, number_text, to, length,
                                              verdict);
}

}  // namespace numerant
