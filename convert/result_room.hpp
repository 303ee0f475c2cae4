// Results written where they go. The digit writers put a result's digits
// straight into the bytes they are given (the front end's output block, or
// a room whose digits then go into a ResultText), some of them eight at a
// time from a table, and so they may write past the result's end.
#pragma once

#include <cstddef>
#include <numerant/convert.hpp>
#include <string_view>

namespace numerant::convert {

// How far past a result's end the writers may write: base 2's digits go
// eight at a time, and the last group of eight may start at the last digit.
// What is written there means nothing, and is written over or left alone.
constexpr std::size_t WRITE_AHEAD = 63;

// The bytes a result is written into: the longest result and the write-ahead.
constexpr std::size_t RESULT_ROOM = MAX_RESULT_LENGTH + WRITE_AHEAD;

// convert_number for a caller that takes the digits where they are written:
// CONVERTED, with the result in to[0, length), or REFUSED, with nothing
// written, `length` untouched and the reason in `verdict`.
// Requires: `to` has RESULT_ROOM bytes.
[[nodiscard]] Status write_number(int input_base, int output_base, std::string_view number_text,
                                  char* to, std::size_t& length, Verdict& verdict);

}  // namespace numerant::convert
