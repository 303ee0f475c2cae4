#include <numerant/convert.hpp>

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"

namespace numerant {

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result, Verdict& verdict) {
  return pipeline::convert_number_with<Extended>(engine_base(input_base), engine_base(output_base),
                                                 number_text, result, verdict);
}

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result) {
  return pipeline::convert_number_with<Extended>(engine_base(input_base), engine_base(output_base),
                                                 number_text, result);
}

}  // namespace numerant
