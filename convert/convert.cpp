#include <numerant/convert.hpp>

#include "arithmetic/extended.hpp"
#include "convert/conversion.hpp"

namespace numerant {

Status convert_number(Base input_base, Base output_base, std::string_view number_text,
                      ResultText& result, Verdict& verdict) {
  return pipeline::convert_number_with<Extended>(input_base, output_base, number_text, result,
                                                 verdict);
}

Status convert_number(Base input_base, Base output_base, std::string_view number_text,
                      ResultText& result) {
  return pipeline::convert_number_with<Extended>(input_base, output_base, number_text, result);
}

}  // namespace numerant
