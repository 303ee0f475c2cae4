// The input checks run in front of every conversion. A check that refuses
// writes its own message on standard error and returns REFUSED; callers
// pass the refusal up without a message of their own.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/status.hpp"

namespace numerant {

using Base = std::int16_t;

constexpr Base MIN_BASE = 2;
constexpr Base MAX_BASE = 36;
constexpr char RADIX_POINT = '.';

// The longest number text that is converted (the capacity of NumberText).
constexpr std::size_t MAX_NUMBER_LENGTH = 81;

namespace message {
constexpr std::string_view BAD_INPUT_BASE = "Invalid base supplied for Input Number.\n";
constexpr std::string_view BAD_OUTPUT_BASE = "Invalid base supplied for Output Number.\n";
constexpr std::string_view SURPLUS_RADIX_POINT =
    "There are too many radix points in this input value.\n";
constexpr std::string_view BAD_DIGIT =
    "\nDigits in Input number must be between zero and (Input base - 1).\n";
constexpr std::string_view INVALID_DIGITS = "Invalid digit(s).\n";
constexpr std::string_view TOO_MANY_RADIX_POINTS =
    "\nThere are too many radix points in this input value.\n";
constexpr std::string_view TOO_MANY_CHARACTERS =
    "There are too many characters in this input value (at most 81).\n";

// Every message the checks write, for the documentation's tests.
constexpr std::string_view ALL[] = {BAD_INPUT_BASE,     BAD_OUTPUT_BASE, SURPLUS_RADIX_POINT,
                                    BAD_DIGIT,          INVALID_DIGITS,  TOO_MANY_RADIX_POINTS,
                                    TOO_MANY_CHARACTERS};
}  // namespace message

// Both bases in 2..36; the input base is judged first, and alone when bad.
Status check_bases(Base input_base, Base output_base);

// Every character a digit of the input base, but for one leading sign and
// the radix points. Writes SURPLUS_RADIX_POINT for every radix point after
// the second without refusing: check_radix_count refuses those later.
Status check_number_text(Base input_base, std::string_view text);

// A digit of the input base.
Status check_digit(Base input_base, char ch);

// At most one radix point.
Status check_radix_count(std::string_view text);

// At most MAX_NUMBER_LENGTH characters, so the text fits a NumberText.
Status check_text_length(std::string_view text);

}  // namespace numerant
