#include "convert/number_parts.hpp"

#include "convert/checks.hpp"

namespace numerant::pipeline {

Status split_number(std::string_view number_text, NumberText& integer_text,
                    NumberText& fraction_text) {
  if (number_text.size() > NumberText::CAPACITY) return REFUSED;
  const std::size_t point = number_text.find(RADIX_POINT);
  fraction_text.clear();
  integer_text.assign(number_text);
  if (point != std::string_view::npos) {
    // Views by hand rather than substr: no bounds check that could throw.
    fraction_text.assign({number_text.data() + point + 1, number_text.size() - point - 1});
    integer_text.assign({number_text.data(), point});
  }
  return PASSED;
}

void join_number(ResultText& result, std::string_view integer_part,
                 std::string_view fraction_part) {
  result.assign(integer_part);
  if (!fraction_part.empty()) {
    result.push_back(RADIX_POINT);
    result.append(fraction_part);
  }
}

}  // namespace numerant::pipeline
