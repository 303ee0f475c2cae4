// The model's two steps past the exact integers, as operations of an
// extended arithmetic, and their generic form in its own four operations:
//   term:          one term of the integer reading, double(power * d + c)
//   division_step: one pass of the integer digit loop, floor(double(v / base))
//                  and the floor of double(v - base * that)
// each product, quotient, sum and difference rounded to 64 bits, and each
// stored value to a double, as the model computes them. The coprocessor
// backend takes both generic forms, the hardware backend the generic term;
// the software backend computes the same values in integer arithmetic and
// one double division (arithmetic/soft/soft_steps.hpp), and the hardware
// backend takes that division step too.
#pragma once

#include <cmath>
#include <cstdint>

#include "arithmetic/x87_format.hpp"

namespace numerant::arithmetic {

// One pass of the integer digit loop: the next value, and the floor of the
// remainder, whose integer is the digit's index.
struct DivisionStep {
  double quotient;   // floor(v / base), the next value of the loop
  double remainder;  // floor(v - base * quotient)
};

// double(power * digit + sum), power an extended value (a power of the
// base), each operation rounded as the model rounds it.
template <class Arithmetic>
double model_term(const ExtendedBits& power, int digit, double sum) {
  return (Arithmetic::from_bits(power) * Arithmetic::from_integer(digit) +
          Arithmetic::from_double(sum))
      .to_double();
}

// One pass of the model's integer digit loop on v >= 0.
template <class Arithmetic>
DivisionStep model_division_step(double v, int base) {
  const double quotient =
      std::floor((Arithmetic::from_double(v) / Arithmetic::from_integer(base)).to_double());
  const double remainder = (Arithmetic::from_double(v) -
                            Arithmetic::from_integer(base) * Arithmetic::from_double(quotient))
                               .to_double();
  return {quotient, std::floor(remainder)};
}

}  // namespace numerant::arithmetic
