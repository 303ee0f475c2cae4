// The engine's entry points for a DOS program: the conversion in the
// arithmetic chosen at start-up (arithmetic_choice.hpp), the coprocessor's
// or the software's, both built in where a program may use either.
#include <numerant/convert.hpp>

#include "arithmetic/coprocessor/coprocessor_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "platform/dos/arithmetic_choice.hpp"

namespace numerant {
namespace {

template <class... Verdicts>
Status convert_in_chosen(int input_base, int output_base, std::string_view number_text,
                         ResultText& result, Verdicts&... verdict) {
  const Base input = convert::engine_base(input_base);
  const Base output = convert::engine_base(output_base);
#if NUMERANT_DOS_X87 != NUMERANT_DOS_X87_REQUIRED
  if (!platform::dos::use_coprocessor) {
    return convert::convert_number_with<arithmetic::SoftExtended>(input, output, number_text,
                                                                  result, verdict...);
  }
#endif
  return convert::convert_number_with<arithmetic::CoprocessorExtended>(input, output, number_text,
                                                                       result, verdict...);
}

}  // namespace

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result, Verdict& verdict) {
  return convert_in_chosen(input_base, output_base, number_text, result, verdict);
}

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result) {
  return convert_in_chosen(input_base, output_base, number_text, result);
}

}  // namespace numerant
