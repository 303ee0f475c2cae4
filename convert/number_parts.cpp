#include "convert/number_parts.hpp"

namespace numerant::convert {

NumberParts split_number(std::string_view number_text) {
  const std::size_t point = number_text.find(RADIX_POINT);
  if (point == std::string_view::npos) return {number_text, {}};
  // Views by hand rather than substr: no bounds check that could throw.
  return {{number_text.data(), point},
          {number_text.data() + point + 1, number_text.size() - point - 1}};
}

}  // namespace numerant::convert
