#include "convert/alphabet.hpp"

namespace numerant {

DigitValue digit_value(char ch) {
  // Compare as unsigned bytes so that 0x80-0xFF never land in a range.
  const auto byte = static_cast<unsigned char>(ch);
  const unsigned folded = (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
  if (folded >= '0' && folded <= '9') return static_cast<DigitValue>(folded - '0');
  if (folded >= 'A' && folded <= 'Z') return static_cast<DigitValue>(folded - 'A' + 10);
  return NOT_A_DIGIT;
}

char digit_char(int value) {
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value < ALPHABET_SIZE) return static_cast<char>('A' + value - 10);
  return '#';
}

}  // namespace numerant
