// The program's words for a refusal, for callers that want to say the same.
//
// Nothing here writes: message_text gives the texts of a verdict one by
// one, in the order the program writes them, each meant as one write.
#pragma once

#include <cstddef>
#include <numerant/verdict.hpp>
#include <string_view>

namespace numerant {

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

// Every message, for the documentation's tests.
constexpr std::string_view ALL[] = {BAD_INPUT_BASE,     BAD_OUTPUT_BASE, SURPLUS_RADIX_POINT,
                                    BAD_DIGIT,          INVALID_DIGITS,  TOO_MANY_RADIX_POINTS,
                                    TOO_MANY_CHARACTERS};
}  // namespace message

// How many messages a verdict earns: one for each surplus radix point, then
// those of the refusal itself (two for a digit, one otherwise). None for a
// conversion.
constexpr std::size_t message_count(const Verdict& verdict) {
  switch (verdict.refusal) {
    case Refusal::NONE: return 0;
    case Refusal::DIGIT: return verdict.surplus_radix_points + 2;
    case Refusal::INPUT_BASE:
    case Refusal::OUTPUT_BASE:
    case Refusal::RADIX_POINTS:
    case Refusal::LENGTH: break;
  }
  return verdict.surplus_radix_points + 1;
}

// Message `index` of a verdict; empty for an index from message_count on.
constexpr std::string_view message_text(const Verdict& verdict, std::size_t index) {
  if (index >= message_count(verdict)) return {};
  if (index < verdict.surplus_radix_points) return message::SURPLUS_RADIX_POINT;
  const std::size_t own = index - verdict.surplus_radix_points;
  switch (verdict.refusal) {
    case Refusal::INPUT_BASE: return message::BAD_INPUT_BASE;
    case Refusal::OUTPUT_BASE: return message::BAD_OUTPUT_BASE;
    case Refusal::DIGIT: return own == 0 ? message::BAD_DIGIT : message::INVALID_DIGITS;
    case Refusal::RADIX_POINTS: return message::TOO_MANY_RADIX_POINTS;
    case Refusal::LENGTH: return message::TOO_MANY_CHARACTERS;
    case Refusal::NONE: break;
  }
  return {};
}

}  // namespace numerant
