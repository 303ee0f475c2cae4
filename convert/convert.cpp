#include <numerant/convert.hpp>

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"

namespace numerant {

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result, Verdict& verdict) {
  return convert::convert_number_with<arithmetic::Extended>(convert::engine_base(input_base),
                                                            convert::engine_base(output_base),
                                                            number_text, result, verdict);
}

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result) {
  return convert::convert_number_with<arithmetic::Extended>(
      convert::engine_base(input_base), convert::engine_base(output_base), number_text, result);
}

}  // namespace numerant
