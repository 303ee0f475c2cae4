// A number text's two parts, split at the radix point before reading.
#pragma once

#include <numerant/convert.hpp>
#include <string_view>

namespace numerant::convert {

// The two parts of a number text, as views of it.
struct NumberParts {
  std::string_view integer_text;   // with the sign, if any
  std::string_view fraction_text;  // after the radix point
};

// Splits at the first radix point; the sign stays with the integer text.
// Copies nothing, so it is safe on any text; the checks have accepted the
// ones the engine converts (at most one radix point, at most
// MAX_NUMBER_LENGTH characters).
[[nodiscard]] NumberParts split_number(std::string_view number_text);

}  // namespace numerant::convert
