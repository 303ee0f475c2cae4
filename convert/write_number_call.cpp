// The conversion of one number for a call, in this build's arithmetic for
// calls (arithmetic/extended.hpp): a file of its own, so that a program,
// which converts by write_number (write_number.cpp), links none of it.
#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/write_number.hpp"

namespace numerant {

Status convert::write_number_in_a_call(Base input_base, Base output_base,
                                       std::string_view number_text, char* to, std::size_t& length,
                                       Verdict& verdict) {
  return write_number_with<arithmetic::ExtendedForCalls>(input_base, output_base, number_text, to,
                                                         length, verdict);
}

Status convert::write_number_in_full_in_a_call(Base input_base, Base output_base,
                                               std::string_view number_text, char* to,
                                               std::size_t& length, Verdict& verdict) {
  return write_number_in_full<arithmetic::ExtendedForCalls>(input_base, output_base, number_text,
                                                            to, length, verdict);
}

char* convert::write_short_number_in_a_call(char* to, Base input_base, Base output_base,
                                            const ShortNumber& number) {
  return write_short_number<arithmetic::ExtendedForCalls>(to, input_base, output_base, number);
}

}  // namespace numerant
