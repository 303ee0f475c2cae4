// The conversion of a DOS program, in the arithmetic chosen at start-up
// (arithmetic_choice.hpp): the coprocessor's or the software's, both built
// in where a program may use either.
#include "arithmetic/coprocessor/coprocessor_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/result_room.hpp"
#include "platform/dos/arithmetic_choice.hpp"

namespace numerant {

Status convert::write_number(int input_base, int output_base, std::string_view number_text,
                             char* to, std::size_t& length, Verdict& verdict) {
  const Base input = engine_base(input_base);
  const Base output = engine_base(output_base);
#if NUMERANT_DOS_X87 != NUMERANT_DOS_X87_REQUIRED
  if (!platform::dos::use_coprocessor) {
    return write_number_with<arithmetic::SoftExtended>(input, output, number_text, to, length,
                                                       verdict);
  }
#endif
  return write_number_with<arithmetic::CoprocessorExtended>(input, output, number_text, to, length,
                                                            verdict);
}

}  // namespace numerant
