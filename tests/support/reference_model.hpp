// The model's own loops where the program takes a shortcut, for the tests
// that hold the shortcut to them.
#pragma once

#include <cmath>
#include <cstddef>

#include "arithmetic/extended.hpp"
#include "convert/alphabet.hpp"
#include "convert/fraction_digits.hpp"
#include "convert/model.hpp"

namespace numerant::pipeline {

// The digits of a fraction v by repeated multiplication, as the model
// computes them, stopping when v is used up or after MAX_FRACTION_DIGITS
// digits; the last digit is never rounded. A fraction text of largest
// digits can read as 1, or by the roundings of its sum a hair above (in base
// 20, .JJJJJJJJJJJJJJJJ2333333 reads as 1 + 2^-52): its first digit is then
// `base`, as the model writes it.
template <ExtendedArithmetic Real>
void fraction_digits_by_model(FractionDigits& out, Base base, double v) {
  out.clear();
  for (std::size_t i = 0; v != 0 && i < MAX_FRACTION_DIGITS; ++i) {
    v = (Real::from_integer(base) * Real::from_double(v)).to_double();
    const int d = digit_index(std::floor(v));
    out.push_back(digit_char(d));
    v = (Real::from_double(v) - Real::from_integer(d)).to_double();
  }
}

}  // namespace numerant::pipeline
