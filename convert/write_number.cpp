// The conversion in this build's arithmetic (arithmetic/extended.hpp).
#include "convert/write_number.hpp"

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"

namespace numerant {

Status convert::write_number(Base input_base, Base output_base, std::string_view number_text,
                             char* to, std::size_t& length, Verdict& verdict) {
  // The whole way for every number: in a run, linked with the front end,
  // its vector check and reading take the usual decimals in fewer
  // instructions than the one pass (bench/README.md).
  return write_number_in_full<arithmetic::Extended>(input_base, output_base, number_text, to,
                                                    length, verdict);
}

}  // namespace numerant
