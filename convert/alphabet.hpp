// The digit alphabet shared by every base from 2 to 36: `0`-`9` for 0 to 9,
// `A`-`Z` for 10 to 35. It knows nothing of bases; callers decide whether a
// value is allowed in theirs.
#pragma once

#include <cstdint>

namespace numerant {

using DigitValue = std::int16_t;

constexpr DigitValue NOT_A_DIGIT = -1;
constexpr int ALPHABET_SIZE = 36;

// The value of a digit character, folding ASCII `a`-`z` to `A`-`Z`;
// NOT_A_DIGIT for anything else (signs, the radix point, bytes above 0x7F).
constexpr DigitValue digit_value(char ch) {
  // Compare as unsigned bytes so that 0x80-0xFF never land in a range.
  const auto byte = static_cast<unsigned char>(ch);
  const unsigned folded = (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
  if (folded >= '0' && folded <= '9') return static_cast<DigitValue>(folded - '0');
  if (folded >= 'A' && folded <= 'Z') return static_cast<DigitValue>(folded - 'A' + 10);
  return NOT_A_DIGIT;
}

// The symbol of a digit value, always upper case; `#` for any value outside
// 0 to 35.
constexpr char digit_char(int value) {
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value < ALPHABET_SIZE) return static_cast<char>('A' + value - 10);
  return '#';
}

}  // namespace numerant
