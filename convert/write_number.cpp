// The conversion in this build's arithmetic (arithmetic/extended.hpp).
#include "convert/write_number.hpp"

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"

namespace numerant {

Status convert::write_number(int input_base, int output_base, std::string_view number_text,
                             char* to, std::size_t& length, Verdict& verdict) {
  return write_number_with<arithmetic::Extended>(engine_base(input_base), engine_base(output_base),
                                                 number_text, to, length, verdict);
}

}  // namespace numerant
