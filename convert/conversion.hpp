// The whole conversion of one number over the backend `X87`, top to
// bottom: the checks (whose one pass also splits the text at its radix
// point), then read both parts, write both parts.
#pragma once

#include <numerant/convert.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/fraction_digits.hpp"
#include "convert/integer_digits.hpp"
#include "convert/number_parts.hpp"
#include "convert/read_value.hpp"

namespace numerant::convert {

// The two values of a number that the checks passed, read before any digit
// is written.
struct NumberValues {
  double integer = 0;
  double fraction = 0;
};

// The checks, then both parts read: `values` is written only when the
// number passes, and `verdict` says what happened. (The values do not
// depend on the output base, which is only checked.)
template <arithmetic::ExtendedArithmetic X87>
[[nodiscard]] Status read_number_with(Base input_base, Base output_base,
                                      std::string_view number_text, NumberValues& values,
                                      Verdict& verdict) {
  verdict = Verdict{};
  NumberParts parts;
  if (check_number(input_base, output_base, number_text, verdict, parts) != PASSED) return REFUSED;
  values = {integer_value<X87>(input_base, parts.integer_text),
            fraction_value<X87>(input_base, parts.fraction_text)};
  return PASSED;
}

// Both values are read before either is written; `result` is written only
// when the number is converted, and `verdict` says what happened.
template <arithmetic::ExtendedArithmetic X87>
[[nodiscard]] Status convert_number_with(Base input_base, Base output_base,
                                         std::string_view number_text, ResultText& result,
                                         Verdict& verdict) {
  NumberValues values;
  if (read_number_with<X87>(input_base, output_base, number_text, values, verdict) != PASSED) {
    return REFUSED;
  }
  // The integer digits straight into the result, then the radix point and
  // the fraction digits, when there are any: exactly when the fraction
  // is not 0.
  integer_digits<X87>(result, output_base, values.integer);
  if (values.fraction != 0) {
    result.push_back(RADIX_POINT);
    append_fraction_digits(result, output_base, values.fraction);
  }
  return CONVERTED;
}

// The same, for callers that need only the status.
template <arithmetic::ExtendedArithmetic X87>
[[nodiscard]] Status convert_number_with(Base input_base, Base output_base,
                                         std::string_view number_text, ResultText& result) {
  Verdict verdict;
  return convert_number_with<X87>(input_base, output_base, number_text, result, verdict);
}

}  // namespace numerant::convert
