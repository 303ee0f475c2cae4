#include "convert/number_parts.hpp"

namespace numerant::pipeline {

NumberParts split_number(std::string_view number_text) {
  const std::size_t point = number_text.find(RADIX_POINT);
  if (point == std::string_view::npos) return {number_text, {}};
  // Views by hand rather than substr: no bounds check that could throw.
  return {{number_text.data(), point},
          {number_text.data() + point + 1, number_text.size() - point - 1}};
}

void join_number(ResultText& result, std::string_view fraction_part) {
  if (!fraction_part.empty()) {
    result.push_back(RADIX_POINT);
    result.append(fraction_part);
  }
}

}  // namespace numerant::pipeline
