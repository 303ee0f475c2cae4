/*
 * Turns the choice of arithmetic into a plain function pointer: one template, instantiated for
 * each arithmetic, gives functions of the same signature, so a caller converts without testing the
 * choice again.
 */
#include "programs/dos/number_writer.hpp"

#include "arithmetic/coprocessor/coprocessor_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "platform/dos/arithmetic_choice.hpp"

namespace numerant::programs::dos {
namespace {

template <arithmetic::ExtendedArithmetic Arithmetic>
Status write_in(Base input_base, Base output_base, std::string_view number_text, char* to,
                std::size_t& length, Verdict& verdict) {
  return convert::write_number_in_full<Arithmetic>(input_base, output_base, number_text, to, length,
                                                   verdict);
}

}  // namespace

NumberWriter number_writer(bool use_coprocessor) {
#if NUMERANT_DOS_X87 != NUMERANT_DOS_X87_REQUIRED
  // Left out where the coprocessor is required, so this file then instantiates no software
  // conversion.
  if (!use_coprocessor) return write_in<arithmetic::SoftExtended>;
#else
  // The argument changes nothing in this build; the cast avoids an unused-parameter warning.
  static_cast<void>(use_coprocessor);
#endif
  return write_in<arithmetic::CoprocessorExtended>;
}

}  // namespace numerant::programs::dos
