// A DOS program's writer of numbers, in the arithmetic chosen as it starts
// (platform/dos/arithmetic_choice.hpp): the coprocessor's or the
// software's, both built in where a program may use either.
#pragma once

#include <cstddef>
#include <numerant/verdict.hpp>
#include <string_view>

namespace numerant::programs::dos {

// How one number is converted, in convert::write_number's form; the
// front end's writer of numbers in that arithmetic.
using NumberWriter = Status (*)(Base input_base, Base output_base, std::string_view number_text,
                                char* to, std::size_t& length, Verdict& verdict);
NumberWriter number_writer(bool use_coprocessor);

}  // namespace numerant::programs::dos
