// The digit alphabet shared by every base from 2 to 36: `0`-`9` for 0 to 9,
// `A`-`Z` for 10 to 35. It knows nothing of bases; callers decide whether a
// value is allowed in theirs.
#pragma once

#include <cstdint>

namespace numerant::convert {

using DigitValue = std::int16_t;

constexpr DigitValue NOT_A_DIGIT = -1;
constexpr int ALPHABET_SIZE = 36;

// The value of a byte as a digit: ASCII `a`-`z` fold to `A`-`Z`, and every
// other byte (signs, the radix point, bytes above 0x7F) is NOT_A_DIGIT.
constexpr DigitValue byte_digit_value(unsigned byte) {
  const unsigned folded = (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
  if (folded >= '0' && folded <= '9') return static_cast<DigitValue>(folded - '0');
  if (folded >= 'A' && folded <= 'Z') return static_cast<DigitValue>(folded - 'A' + 10);
  return NOT_A_DIGIT;
}

// byte_digit_value of every byte, looked up by the digit loops.
struct DigitValueTable {
  DigitValue values[256];
};
constexpr DigitValueTable make_digit_value_table() {
  DigitValueTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) table.values[byte] = byte_digit_value(byte);
  return table;
}
inline constexpr DigitValueTable DIGIT_VALUES = make_digit_value_table();

// The value of a digit character, folding ASCII `a`-`z` to `A`-`Z`;
// NOT_A_DIGIT for anything else.
constexpr DigitValue digit_value(char ch) {
  return DIGIT_VALUES.values[static_cast<unsigned char>(ch)];
}

// The symbols by value, for callers that know the value is in 0 to 35.
constexpr char DIGIT_SYMBOLS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The symbol of a digit value, always upper case; `#` for any value outside
// 0 to 35.
constexpr char digit_char(int value) {
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value < ALPHABET_SIZE) return static_cast<char>('A' + value - 10);
  return '#';
}

}  // namespace numerant::convert
