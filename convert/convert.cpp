#include "convert/convert.hpp"

#include "convert/pipeline.hpp"
#include "platform/extended/extended.hpp"

namespace numerant {
namespace pipeline {

Status split_number(std::string_view number_text, NumberText& integer_text,
                    NumberText& fraction_text) {
  if (check_radix_count(number_text) != CONVERTED) return REFUSED;
  if (check_text_length(number_text) != CONVERTED) return REFUSED;
  fraction_text.clear();
  integer_text.assign(number_text);
  const std::size_t point = number_text.find(RADIX_POINT);
  if (point != std::string_view::npos) {
    // Views by hand rather than substr: no bounds check that could throw.
    fraction_text.assign({number_text.data() + point + 1, number_text.size() - point - 1});
    integer_text.assign({number_text.data(), point});
  }
  return CONVERTED;
}

void join_number(ResultText& result, std::string_view integer_part,
                 std::string_view fraction_part) {
  result.assign(integer_part);
  if (!fraction_part.empty()) {
    result.push_back(RADIX_POINT);
    result.append(fraction_part);
  }
}

}  // namespace pipeline

Status convert_number(Base input_base, Base output_base, std::string_view number_text,
                      ResultText& result) {
  return pipeline::convert_number_with<Extended>(input_base, output_base, number_text, result);
}

}  // namespace numerant
