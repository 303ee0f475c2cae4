// The whole conversion of one number over the backend `Arithmetic`, top to
// bottom: the checks (whose one pass also splits the text at its radix
// point), then read both parts, write both parts.
#pragma once

#include <cstddef>
#include <numerant/convert.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/fraction_digits.hpp"
#include "convert/integer_digits.hpp"
#include "convert/number_parts.hpp"
#include "convert/read_value.hpp"
#include "convert/short_number.hpp"
#include "convert/write_number.hpp"

namespace numerant::convert {

// The two values of a number that the checks passed, read before any digit
// is written.
struct NumberValues {
  double integer = 0;
  double fraction = 0;
};

// The checks, then both parts read: CONVERTED, the number passed and
// `values` written (as numerant_read_number says it), or REFUSED with
// `values` untouched; `verdict` says what happened. (The values do not
// depend on the output base, which is only checked.)
template <arithmetic::ExtendedArithmetic Arithmetic>
[[nodiscard]] Status read_number_with(Base input_base, Base output_base,
                                      std::string_view number_text, NumberValues& values,
                                      Verdict& verdict) {
  verdict = Verdict{};
  NumberParts parts;
  if (!check_number(input_base, output_base, number_text, verdict, parts)) return REFUSED;
  values = {integer_value<Arithmetic>(input_base, parts.integer_text, parts.integer_digits),
            fraction_value<Arithmetic>(input_base, parts.fraction_text)};
  return CONVERTED;
}

// A short number's digits (short_number.hpp), its fraction read before any
// digit is written, as the general path reads both parts first: `to` may
// hold the text itself. Requires: `to` has MAX_RESULT_LENGTH bytes.
template <arithmetic::ExtendedArithmetic Arithmetic>
char* write_short_number(char* to, Base input_base, Base output_base, const ShortNumber& number) {
  const std::string_view fraction_text = number.fraction_text;
#if !defined(__OPTIMIZE_SIZE__)
  // A fraction of a few digits, the usual one, read here, every term
  // untested (read_value.hpp).
  const double fraction =
      fraction_text.size() <= UNTESTED_FRACTION_DIGITS[static_cast<std::size_t>(input_base)]
          ? untested_fraction_terms<Arithmetic>(input_base, fraction_text, fraction_text.size())
          : fraction_value<Arithmetic>(input_base, fraction_text);
#else
  const double fraction = fraction_value<Arithmetic>(input_base, fraction_text);  // 0 for none
#endif
  char* at = write_short_integer(to, output_base, number);
  if (fraction != 0) {
    *at++ = RADIX_POINT;
    at = write_fraction_digits(at, output_base, fraction);
  }
  return at;
}

// The checks and the reading in full, for every number. Both values are
// read before either is written. CONVERTED, with the result in
// to[0, length), or REFUSED, with nothing written, and `verdict` says what
// happened. Requires: `to` has MAX_RESULT_LENGTH bytes.
template <arithmetic::ExtendedArithmetic Arithmetic>
[[nodiscard]] Status write_number_in_full(Base input_base, Base output_base,
                                          std::string_view number_text, char* to,
                                          std::size_t& length, Verdict& verdict) {
  NumberValues values;
  if (read_number_with<Arithmetic>(input_base, output_base, number_text, values, verdict) !=
      CONVERTED) {
    return REFUSED;
  }
  // The integer digits, then the radix point and the fraction digits, when
  // there are any: exactly when the fraction is not 0.
  char* at = write_integer_digits<Arithmetic>(to, output_base, values.integer);
  if (values.fraction != 0) {
    *at++ = RADIX_POINT;
    at = write_fraction_digits(at, output_base, values.fraction);
  }
  length = static_cast<std::size_t>(at - to);
  return CONVERTED;
}

// write_number_in_full, the usual number by one pass (short_number.hpp),
// for the calls that convert one number; where size counts (the library
// built for it) every number takes the whole way: the same digits.
template <arithmetic::ExtendedArithmetic Arithmetic>
[[nodiscard]] Status write_number_with(Base input_base, Base output_base,
                                       std::string_view number_text, char* to, std::size_t& length,
                                       Verdict& verdict) {
#if !defined(__OPTIMIZE_SIZE__)
  ShortNumber number;
  if (read_short_number(input_base, output_base, number_text, number)) {
    verdict = Verdict{};
    length = static_cast<std::size_t>(
        write_short_number<Arithmetic>(to, input_base, output_base, number) - to);
    return CONVERTED;
  }
#endif
  return write_number_in_full<Arithmetic>(input_base, output_base, number_text, to, length,
                                          verdict);
}

// The result of `write(to, length)`, a call of write_number_with or the
// like, written straight into `result`, and only when the number is
// converted: a refusal writes nothing and leaves `length` as it was, the
// text's own length.
template <class Write>
[[nodiscard]] Status take_result(Write write, ResultText& result) {
  Status status = REFUSED;
  result.overwrite([&](char* chars, std::size_t) {
    std::size_t length = result.size();
    status = write(chars, length);
    return length;
  });
  return status;
}

// write_number_with into `result`, written only when the number is
// converted.
template <arithmetic::ExtendedArithmetic Arithmetic>
[[nodiscard]] Status convert_number_with(Base input_base, Base output_base,
                                         std::string_view number_text, ResultText& result,
                                         Verdict& verdict) {
  return take_result(
      [&](char* to, std::size_t& length) {
        return write_number_with<Arithmetic>(input_base, output_base, number_text, to, length,
                                             verdict);
      },
      result);
}

}  // namespace numerant::convert
