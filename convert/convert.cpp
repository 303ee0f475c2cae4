// The engine's C++ entry points, each over write_number_in_a_call: the
// arithmetic is chosen where that is defined (write_number_call.cpp; a DOS
// program chooses its own, programs/dos/), and computes in its own
// floating-point environment (float_environment.hpp).
#include <numerant/convert.hpp>

#include "arithmetic/float_environment.hpp"
#include "convert/conversion.hpp"
#include "convert/write_number.hpp"

namespace numerant {

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result, Verdict& verdict) {
  return arithmetic::in_float_environment([&] {
    return convert::take_result(
        [&](char* to, std::size_t& length) {
          return convert::write_number_in_a_call(convert::engine_base(input_base),
                                                 convert::engine_base(output_base), number_text, to,
                                                 length, verdict);
        },
        result);
  });
}

Status convert_number(int input_base, int output_base, std::string_view number_text,
                      ResultText& result) {
  Verdict verdict;
  return convert_number(input_base, output_base, number_text, result, verdict);
}

}  // namespace numerant
