#include "convert/checks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert.hpp"
#include "tests/support/capture.hpp"

namespace numerant {
namespace {

const std::string D = std::string(message::BAD_DIGIT) + std::string(message::INVALID_DIGITS);
const std::string P1(message::SURPLUS_RADIX_POINT);
const std::string P2(message::TOO_MANY_RADIX_POINTS);
const std::string LONG(message::TOO_MANY_CHARACTERS);
const std::string IN(message::BAD_INPUT_BASE);
const std::string OUT(message::BAD_OUTPUT_BASE);

// Whole conversions that are refused, with every message they write, in
// order, and the result left untouched.
struct Refusal {
  Base input_base;
  Base output_base;
  std::string text;
  std::string messages;
};

// Shown in test names and failures as the command line would be.
void PrintTo(const Refusal& c, std::ostream* out) {
  *out << c.input_base << " " << c.output_base << " \"" << c.text.substr(0, 20)
       << (c.text.size() > 20 ? "...\"" : "\"");
}

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WritesItsMessagesAndLeavesTheResult) {
  const Refusal& c = GetParam();
  ResultText result;
  result.assign("untouched");
  testing::StderrCapture capture;
  const Status status = convert_number(c.input_base, c.output_base, c.text, result);
  const std::string messages = capture.text();
  EXPECT_EQ(status, REFUSED);
  EXPECT_EQ(messages, c.messages) << "text \"" << c.text << "\"";
  EXPECT_EQ(result.view(), "untouched");
}

const std::string n81(81, '7');

INSTANTIATE_TEST_SUITE_P(
    Checks, Refused,
    ::testing::Values(Refusal{1, 10, "5", IN}, Refusal{37, 10, "5", IN}, Refusal{1, 0, "5", IN},
                      Refusal{0, 2, "zz.zz.zz", IN}, Refusal{-32768, 2, "1", IN},
                      Refusal{10, 0, "5", OUT}, Refusal{10, 1, "5", OUT}, Refusal{10, 37, "x", OUT},
                      Refusal{10, -2, "5", OUT}, Refusal{10, 2, "12A", D}, Refusal{8, 2, "1.9", D},
                      Refusal{8, 2, "8", D}, Refusal{2, 2, "2", D}, Refusal{36, 2, "#", D},
                      Refusal{10, 2, "1-2", D}, Refusal{10, 2, "+-1", D}, Refusal{10, 2, "--1", D},
                      Refusal{10, 2, "1+", D}, Refusal{10, 2, " 1", D}, Refusal{10, 2, "1\xE9", D},
                      Refusal{16, 2, std::string("1\0", 2), D}, Refusal{10, 2, "1.2.3", P2},
                      Refusal{10, 2, "1.2.3.4", P1 + P2}, Refusal{10, 2, "1.2.3.4.5", P1 + P1 + P2},
                      Refusal{10, 2, "1.2.3.X", P1 + D}, Refusal{10, 2, "..", P2},
                      Refusal{10, 2, "-...", P1 + P2}, Refusal{10, 2, "1..X", D},
                      Refusal{10, 2, n81 + "7", LONG}, Refusal{10, 2, "-" + n81, LONG},
                      Refusal{10, 2, n81 + ".", LONG}, Refusal{10, 2, n81 + ".7.7", P2},
                      Refusal{10, 2, n81 + "X", D}));

// Texts every check accepts without a word.
TEST(Checks, AcceptedWithoutMessage) {
  struct Case {
    Base base;
    std::string text;
  };
  const Case cases[] = {{10, "+5"},
                        {10, "-5"},
                        {10, "."},
                        {10, "+"},
                        {10, "-"},
                        {10, "5."},
                        {10, ".5"},
                        {10, ""},
                        {16, "ff.8"},
                        {36, "zZ.Zz"},
                        {2, "-1.1"},
                        {10, n81},
                        {10, "-" + n81.substr(1)},
                        {10, n81.substr(1) + "."}};
  for (const Case& c : cases) {
    testing::StderrCapture capture;
    EXPECT_EQ(check_number_text(c.base, c.text), CONVERTED) << c.text;
    EXPECT_EQ(check_radix_count(c.text), CONVERTED) << c.text;
    EXPECT_EQ(check_text_length(c.text), CONVERTED) << c.text;
    EXPECT_EQ(capture.text(), "") << c.text;
  }
}

TEST(Checks, EveryBaseAndDigitPair) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    for (std::size_t value = 0; value < alphabet.size(); ++value) {
      testing::StderrCapture capture;
      const Status status = check_digit(base, alphabet[value]);
      const std::string messages = capture.text();
      if (static_cast<int>(value) < base) {
        EXPECT_EQ(status, CONVERTED);
        EXPECT_EQ(messages, "");
      } else {
        EXPECT_EQ(status, REFUSED) << base << " " << alphabet[value];
        EXPECT_EQ(messages, message::BAD_DIGIT);
      }
    }
  }
}

TEST(Checks, BasesAtTheirLimits) {
  struct Case {
    Base input_base;
    Base output_base;
    Status status;
    std::string messages;
  };
  const Case cases[] = {{2, 2, CONVERTED, ""}, {36, 36, CONVERTED, ""}, {2, 36, CONVERTED, ""},
                        {1, 36, REFUSED, IN},  {37, 2, REFUSED, IN},    {36, 37, REFUSED, OUT},
                        {2, 1, REFUSED, OUT},  {0, 0, REFUSED, IN},     {10, 32767, REFUSED, OUT}};
  for (const Case& c : cases) {
    testing::StderrCapture capture;
    EXPECT_EQ(check_bases(c.input_base, c.output_base), c.status);
    EXPECT_EQ(capture.text(), c.messages) << c.input_base << " " << c.output_base;
  }
}

}  // namespace
}  // namespace numerant
