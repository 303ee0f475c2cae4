// A number text's two parts, split at the radix point before reading.
#pragma once

#include <cstdint>
#include <numerant/convert.hpp>
#include <string_view>

namespace numerant::convert {

// The digits of an integer text, its sign left out, read as one unsigned
// integer by the checks' scan as it passes them: `known` when a 64-bit
// integer holds every value of that many digits, and then `value` is
// theirs (the reading need not read them again).
struct ScannedDigits {
  std::uint64_t value = 0;
  bool known = false;
};

// The two parts of a number text, as views of it.
struct NumberParts {
  std::string_view integer_text;   // with the sign, if any
  std::string_view fraction_text;  // after the radix point
  ScannedDigits integer_digits;    // of integer_text, where the scan read them
};

// Splits at the radix point at `point` (npos: none), as the checks found
// it; the sign stays with the integer text. Copies nothing, so it is safe
// on any text. Requires: point < number_text.size(), or npos.
[[nodiscard]] constexpr NumberParts split_at(std::string_view number_text, std::size_t point,
                                             ScannedDigits integer_digits = {}) {
  if (point == std::string_view::npos) return {number_text, {}, integer_digits};
  // Views by hand rather than substr: no bounds check that could throw.
  return {{number_text.data(), point},
          {number_text.data() + point + 1, number_text.size() - point - 1},
          integer_digits};
}

}  // namespace numerant::convert
