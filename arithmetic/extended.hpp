// The extended-precision arithmetic: what both backends offer, and the one
// the program is built with.
//
// The hardware backend is the x87 itself, where `long double` is its
// format; the software backend gives the same values bit for bit on any
// CPU. A build picks the software one with NUMERANT_SOFT_FPU, and gets it
// anyway where there is no x87 format.
#pragma once

#include <concepts>
#include <cstdint>

#include "arithmetic/hardware/hardware_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::arithmetic {

// A value of the 80-bit format with its four operations, each rounded to
// nearest, ties to even, at 64 bits; to_double is the second rounding, to
// 53 bits. The encoding is the x87's in memory: 16 bits of sign and biased
// exponent, and the significand with its explicit top bit.
// And the model's two steps past the exact integers (model_steps.hpp):
// term and division_step.
template <class Arithmetic>
concept ExtendedArithmetic = requires(Arithmetic a, Arithmetic b, double x, std::int32_t n,
                                      const ExtendedBits& bits, int digit, int base) {
  { Arithmetic::from_double(x) } -> std::same_as<Arithmetic>;
  { Arithmetic::from_integer(n) } -> std::same_as<Arithmetic>;
  { Arithmetic::from_bits(bits) } -> std::same_as<Arithmetic>;
  { a.to_double() } -> std::same_as<double>;
  { a.sign_exponent_bits() } -> std::same_as<std::uint16_t>;
  { a.significand_bits() } -> std::same_as<std::uint64_t>;
  { a + b } -> std::same_as<Arithmetic>;
  { a - b } -> std::same_as<Arithmetic>;
  { a* b } -> std::same_as<Arithmetic>;
  { a / b } -> std::same_as<Arithmetic>;
  { Arithmetic::term(bits, digit, x) } -> std::same_as<double>;
  { Arithmetic::division_step(x, base) } -> std::same_as<DivisionStep>;
};

static_assert(ExtendedArithmetic<SoftExtended>);

#if NUMERANT_LONG_DOUBLE_IS_X87
static_assert(ExtendedArithmetic<HardwareExtended>);
static_assert(ExtendedArithmetic<HardwareExtendedForCalls>);
#endif

// This build's arithmetic: Extended for the runs, ExtendedForCalls for the
// calls that convert one number (hardware_extended.hpp says how they
// differ; the software arithmetic is the same for both).
#if NUMERANT_LONG_DOUBLE_IS_X87 && !NUMERANT_SOFT_FPU
using Extended = HardwareExtended;
using ExtendedForCalls = HardwareExtendedForCalls;
#else
using Extended = SoftExtended;
using ExtendedForCalls = SoftExtended;
#endif

}  // namespace numerant::arithmetic
