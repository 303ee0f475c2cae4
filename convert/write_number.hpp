// Results written where they go: the digit writers put a result's digits
// straight into the bytes they are given (the front end's output block, a
// caller's buffer, or a result text's own), exactly those and no more.
#pragma once

#include <cstddef>
#include <numerant/convert.hpp>
#include <string_view>

namespace numerant::convert {

// convert_number for a caller that takes the digits where they are written
// (the runs: the programs, numerant_run), its bases as the engine takes
// them (engine_base, in checks.hpp, makes them of a caller's int): CONVERTED, with the result in
// to[0, length), or REFUSED, with nothing written, `length` untouched and the reason in `verdict`.
// Requires: `to` has MAX_RESULT_LENGTH bytes.
[[nodiscard]] Status write_number(Base input_base, Base output_base, std::string_view number_text,
                                  char* to, std::size_t& length, Verdict& verdict);

// The same for a call that converts this one number and gives the caller's
// floating-point environment back after it (the C and C++ entries), in the
// arithmetic for calls (arithmetic/extended.hpp): the same digits.
[[nodiscard]] Status write_number_in_a_call(Base input_base, Base output_base,
                                            std::string_view number_text, char* to,
                                            std::size_t& length, Verdict& verdict);

// write_number_in_a_call for a number the one pass of short_number.hpp has
// already handed over (the C entry's): the checks and the reading in full.
[[nodiscard]] Status write_number_in_full_in_a_call(Base input_base, Base output_base,
                                                    std::string_view number_text, char* to,
                                                    std::size_t& length, Verdict& verdict);

// write_short_number (conversion.hpp) in the arithmetic for calls, for the
// C entry's usual numbers. Requires: `to` has MAX_RESULT_LENGTH bytes.
struct ShortNumber;
[[nodiscard]] char* write_short_number_in_a_call(char* to, Base input_base, Base output_base,
                                                 const ShortNumber& number);

}  // namespace numerant::convert
