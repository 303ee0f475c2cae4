// What the engine says of one number: converted, or refused and why.
//
// The engine writes nothing: a refusal comes back as a value, and the
// caller decides what to do with it (the program turns it into the
// messages of messages.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <numerant/number_syntax.hpp>

namespace numerant {

// The result of the engine and of each of its checks.
using Status = std::int16_t;
constexpr Status CONVERTED = 0;  // the result was written
constexpr Status REFUSED = 1;    // a check refused the number; the verdict says why

// Which check refused a number, in the order the checks run.
enum class Refusal : std::uint8_t {
  NONE,          // converted
  INPUT_BASE,    // the input base is outside 2..36 (the output base is not looked at)
  OUTPUT_BASE,   // the output base is outside 2..36
  DIGIT,         // a character that is no digit of the input base
  RADIX_POINTS,  // two or more radix points
  LENGTH,        // more than MAX_NUMBER_LENGTH characters
};

struct Verdict {
  Refusal refusal = Refusal::NONE;
  // Radix points after the second that the digit scan met before it ended:
  // each is reported on its own ahead of the refusal (and only a text that
  // is refused has any).
  std::size_t surplus_radix_points = 0;
  // RADIX_POINTS: how many the text holds.
  std::size_t radix_points = 0;
  // DIGIT: where the refused character is (0 for the first character of
  // the text, a sign included), and the character itself.
  std::size_t position = 0;
  char character = '\0';
  // LENGTH: the length of the text.
  std::size_t length = 0;

  [[nodiscard]] constexpr Status status() const {
    return refusal == Refusal::NONE ? CONVERTED : REFUSED;
  }
  constexpr bool operator==(const Verdict&) const = default;
};

}  // namespace numerant
