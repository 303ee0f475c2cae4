/*
 * Holds digit_value and digit_char to an alphabet written out here: either case of a letter reads
 * as the same value from 0 to 35 and any other byte as -1, while digit_char gives back the
 * upper-case digit, or '#' outside that range.
 */
#include "convert/alphabet.hpp"

#include <gtest/gtest.h>

namespace numerant::convert {
namespace {

TEST(Alphabet, DigitValueOfEveryByte) {
  // An independent statement of the alphabet: the position in this string.
  const std::string upper = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string lower = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int byte = 0; byte < 256; ++byte) {
    const char ch = static_cast<char>(byte);
    // find leaves out the string's terminating zero, so byte 0 is expected to give -1.
    std::size_t at = upper.find(ch);
    if (at == std::string::npos) at = lower.find(ch);
    const int expected = at == std::string::npos ? -1 : static_cast<int>(at);
    EXPECT_EQ(digit_value(ch), expected) << "byte " << byte;
  }
}

TEST(Alphabet, DigitCharRoundTripsInUpperCase) {
  for (char ch : std::string("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    const char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    EXPECT_EQ(digit_char(digit_value(ch)), upper);
  }
}

TEST(Alphabet, DigitCharOutsideTheAlphabetIsHash) {
  for (int value : {36, -1, 1000, -32768, 32767, 65535}) {
    EXPECT_EQ(digit_char(value), '#') << value;
  }
  EXPECT_EQ(digit_char(35), 'Z');
  EXPECT_EQ(digit_char(10), 'A');
}

}  // namespace
}  // namespace numerant::convert
