#include "convert/checks.hpp"

#include <algorithm>

#include "convert/alphabet.hpp"
#include "platform/posix/console.hpp"

namespace numerant {
namespace {

bool is_valid_base(Base base) {
  return base >= MIN_BASE && base <= MAX_BASE;
}

Status refuse(std::string_view text) {
  console::write_error({text});
  return REFUSED;
}

}  // namespace

Status check_bases(Base input_base, Base output_base) {
  if (!is_valid_base(input_base)) return refuse(message::BAD_INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(message::BAD_OUTPUT_BASE);
  return CONVERTED;
}

Status check_number_text(Base input_base, std::string_view text) {
  int points = 0;  // stops at 2: every later point only earns the message
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (i == 0 && (ch == '+' || ch == '-')) continue;
    if (ch == RADIX_POINT) {
      if (points < 2) {
        ++points;
      } else {
        console::write_error({message::SURPLUS_RADIX_POINT});
      }
      continue;
    }
    // check_digit's own test inline; the call only to write its message.
    const DigitValue value = digit_value(ch);
    if (value >= 0 && value < input_base) continue;
    if (check_digit(input_base, ch) != CONVERTED) return refuse(message::INVALID_DIGITS);
  }
  return CONVERTED;
}

Status check_digit(Base input_base, char ch) {
  const DigitValue value = digit_value(ch);
  if (value < 0 || value >= input_base) return refuse(message::BAD_DIGIT);
  return CONVERTED;
}

Status check_radix_count(std::string_view text) {
  const auto points = std::count(text.begin(), text.end(), RADIX_POINT);
  if (points > 1) return refuse(message::TOO_MANY_RADIX_POINTS);
  return CONVERTED;
}

Status check_text_length(std::string_view text) {
  if (text.size() > MAX_NUMBER_LENGTH) return refuse(message::TOO_MANY_CHARACTERS);
  return CONVERTED;
}

}  // namespace numerant
