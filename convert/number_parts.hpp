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

// Splits at the radix point at `point` (npos: none), as the checks found
// it; the sign stays with the integer text. Copies nothing, so it is safe
// on any text. Requires: point < number_text.size(), or npos.
[[nodiscard]] constexpr NumberParts split_at(std::string_view number_text, std::size_t point) {
  if (point == std::string_view::npos) return {number_text, {}};
  // Views by hand rather than substr: no bounds check that could throw.
  return {{number_text.data(), point},
          {number_text.data() + point + 1, number_text.size() - point - 1}};
}

}  // namespace numerant::convert
