// A number text's two parts: split at the radix point before reading, and
// their digits joined again after writing.
#pragma once

#include <numerant/convert.hpp>
#include <string_view>

namespace numerant::pipeline {

// Splits at the first radix point; the sign stays with the integer text.
// Requires a text the checks have accepted (at most one radix point). A
// text too long for the parts is refused here too, with both texts
// untouched, so the split is safe on any text. Returns PASSED or REFUSED.
[[nodiscard]] Status split_number(std::string_view number_text, NumberText& integer_text,
                                  NumberText& fraction_text);

// The integer digits, then `.` and the fraction digits when there are any.
// The capacity of ResultText holds every pair the writers can give.
void join_number(ResultText& result, std::string_view integer_part, std::string_view fraction_part);

}  // namespace numerant::pipeline
