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
DigitValue digit_value(char ch);

// The symbol of a digit value, always upper case; `#` for any value outside
// 0 to 35.
char digit_char(int value);

}  // namespace numerant
