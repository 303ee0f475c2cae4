// The input checks as tables of inputs and verdicts, the program's words
// for each verdict, and a refusal that writes nothing anywhere.
#include "convert/checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numerant/convert.hpp>
#include <numerant/messages.hpp>
#include <random>
#include <string>

#include "tests/support/capture.hpp"

namespace numerant::convert {
namespace {

// A bad digit earns two messages, expected one straight after the other.
const std::string D = std::string(message::BAD_DIGIT) + std::string(message::INVALID_DIGITS);
// P1 is earned once for each point past the second, and P2 closes the list when the points are the
// reason for refusal: four points give P1, P1, P2. If a bad digit follows the surplus points, D
// stands in P2's place.
const std::string P1(message::SURPLUS_RADIX_POINT);
const std::string P2(message::TOO_MANY_RADIX_POINTS);
const std::string LONG(message::TOO_MANY_CHARACTERS);
const std::string IN(message::BAD_INPUT_BASE);
const std::string OUT(message::BAD_OUTPUT_BASE);

// Every message of a verdict, in order, as the program writes them.
std::string messages_of(const Verdict& verdict) {
  std::string text;
  for (std::size_t i = 0; i < message_count(verdict); ++i) text += message_text(verdict, i);
  return text;
}

// The other fields stay as a new Verdict has them; the helpers below add only what their own
// refusal fills in.
Verdict refused(Refusal refusal) {
  Verdict verdict;
  verdict.refusal = refusal;
  return verdict;
}
// The position counts from 0 and includes the sign, so the second '-' of "--1" is at 1. The
// surplus covers only points before the bad digit: "....X.." has four there and so a surplus of 2,
// and the two after it are not counted. radix_points keeps its default, since the refusal is for
// the digit.
Verdict bad_digit(std::size_t position, char character, std::size_t surplus = 0) {
  Verdict verdict = refused(Refusal::DIGIT);
  verdict.position = position;
  verdict.character = character;
  verdict.surplus_radix_points = surplus;
  return verdict;
}
Verdict radix_points(std::size_t count) {
  Verdict verdict = refused(Refusal::RADIX_POINTS);
  verdict.radix_points = count;
  // The first two points are never surplus, and the test keeps the unsigned subtraction from
  // wrapping: 2 points give 0, 4 give 2.
  verdict.surplus_radix_points = count > 2 ? count - 2 : 0;
  return verdict;
}
// The length is that of the whole text, with its sign and point: "-" before 81 digits makes 82.
Verdict too_long(std::size_t length) {
  Verdict verdict = refused(Refusal::LENGTH);
  verdict.length = length;
  return verdict;
}

// Whole conversions that are refused: the verdict, every message it earns,
// in order, and the result left untouched.
struct RefusalCase {
  Base input_base;
  Base output_base;
  std::string text;
  Verdict verdict;
  std::string messages;
};

// Shown in test names and failures as the command line would be.
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.input_base << " " << c.output_base << " \"" << c.text.substr(0, 20)
       << (c.text.size() > 20 ? "...\"" : "\"");
}

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, GivesItsVerdictAndLeavesTheResult) {
  const RefusalCase& c = GetParam();
  ResultText result;
  // Text put there beforehand tells a result left alone from one that was cleared or partly
  // written.
  result.assign("untouched");
  Verdict verdict;
  const Status status = convert_number(c.input_base, c.output_base, c.text, result, verdict);
  EXPECT_EQ(status, REFUSED);
  EXPECT_EQ(verdict.status(), REFUSED);
  EXPECT_EQ(verdict, c.verdict) << "text \"" << c.text << "\"";
  EXPECT_EQ(messages_of(verdict), c.messages) << "text \"" << c.text << "\"";
  EXPECT_EQ(result.view(), "untouched");
  // The status alone, from the four-argument call, agrees.
  EXPECT_EQ(convert_number(c.input_base, c.output_base, c.text, result), REFUSED);
  EXPECT_EQ(result.view(), "untouched");
}

// As long as a text may be; one more character of any kind, even a sign or a point, is too many.
const std::string n81(81, '7');

// The rows with two faults fix the order of the checks: input base, output base, digits, radix
// points, length. Bases 1 and 0 together report the input base; "x" with output base 37 reports
// the base; "1..X" reports the digit although it has two points; 81 digits followed by ".7.7"
// report the points, and followed by "X" the digit, although both are too long.
INSTANTIATE_TEST_SUITE_P(
    Checks, Refused,
    ::testing::Values(RefusalCase{1, 10, "5", refused(Refusal::INPUT_BASE), IN},
                      RefusalCase{37, 10, "5", refused(Refusal::INPUT_BASE), IN},
                      RefusalCase{1, 0, "5", refused(Refusal::INPUT_BASE), IN},
                      RefusalCase{0, 2, "zz.zz.zz", refused(Refusal::INPUT_BASE), IN},
                      RefusalCase{-32768, 2, "1", refused(Refusal::INPUT_BASE), IN},
                      RefusalCase{10, 0, "5", refused(Refusal::OUTPUT_BASE), OUT},
                      RefusalCase{10, 1, "5", refused(Refusal::OUTPUT_BASE), OUT},
                      RefusalCase{10, 37, "x", refused(Refusal::OUTPUT_BASE), OUT},
                      RefusalCase{10, -2, "5", refused(Refusal::OUTPUT_BASE), OUT},
                      RefusalCase{10, 2, "12A", bad_digit(2, 'A'), D},
                      RefusalCase{8, 2, "1.9", bad_digit(2, '9'), D},
                      RefusalCase{8, 2, "8", bad_digit(0, '8'), D},
                      RefusalCase{2, 2, "2", bad_digit(0, '2'), D},
                      RefusalCase{36, 2, "#", bad_digit(0, '#'), D},
                      RefusalCase{10, 2, "1-2", bad_digit(1, '-'), D},
                      RefusalCase{10, 2, "+-1", bad_digit(1, '-'), D},
                      RefusalCase{10, 2, "--1", bad_digit(1, '-'), D},
                      RefusalCase{10, 2, "1+", bad_digit(1, '+'), D},
                      RefusalCase{10, 2, " 1", bad_digit(0, ' '), D},
                      RefusalCase{10, 2, "1\xE9", bad_digit(1, '\xE9'), D},
                      RefusalCase{16, 2, std::string("1\0", 2), bad_digit(1, '\0'), D},
                      RefusalCase{10, 2, "1.2.3", radix_points(2), P2},
                      RefusalCase{10, 2, "1.2.3.4", radix_points(3), P1 + P2},
                      RefusalCase{10, 2, "1.2.3.4.5", radix_points(4), P1 + P1 + P2},
                      RefusalCase{10, 2, "1.2.3.X", bad_digit(6, 'X', 1), P1 + D},
                      RefusalCase{10, 2, "..", radix_points(2), P2},
                      RefusalCase{10, 2, "-...", radix_points(3), P1 + P2},
                      RefusalCase{10, 2, "1..X", bad_digit(3, 'X'), D},
                      RefusalCase{10, 2, "....X..", bad_digit(4, 'X', 2), P1 + P1 + D},
                      RefusalCase{10, 2, n81 + "7", too_long(82), LONG},
                      RefusalCase{10, 2, "-" + n81, too_long(82), LONG},
                      RefusalCase{10, 2, n81 + ".", too_long(82), LONG},
                      RefusalCase{10, 2, n81 + ".7.7", radix_points(2), P2},
                      RefusalCase{10, 2, n81 + "X", bad_digit(81, 'X'), D}));

// Texts every check accepts, with a verdict of NONE and no message.
TEST(Checks, AcceptedWithoutMessage) {
  struct Case {
    Base base;
    std::string text;
  };
  // No digit is required: an empty text, a lone sign and a lone point all pass. The last three
  // rows are exactly 81 characters long, with the sign or point counted among them.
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
    Verdict verdict;
    NumberParts parts;
    EXPECT_TRUE(check_number(c.base, 2, c.text, verdict, parts)) << c.text;
    EXPECT_EQ(verdict, Verdict{}) << c.text;
    EXPECT_EQ(message_count(verdict), 0U) << c.text;
    // Asking for a message past the last one gives an empty text.
    EXPECT_EQ(message_text(verdict, 0), "") << c.text;
  }
}

TEST(Checks, EveryBaseAndDigitPair) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    for (std::size_t value = 0; value < alphabet.size(); ++value) {
      const bool expected = static_cast<int>(value) < base;
      EXPECT_EQ(check_digit(base, alphabet[value]), expected) << base << " " << alphabet[value];
      // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves '0' to '9' (0x30 to 0x39) as
      // they are, since they already have it.
      const char lower = static_cast<char>(alphabet[value] | 0x20);
      EXPECT_EQ(check_digit(base, lower), expected) << base << " " << lower;
    }
  }
}

// The check of a text against its scan one character at a time, on
// random texts mostly short, mostly in bases up to 10 (those it judges
// as one vector where it can): digits, points, signs, the bytes on either
// side of the digits and the point, NUL and bytes past 127. Each text sits
// alone in memory of its own size, so that a sanitizer sees any byte read
// past it.
TEST(Checks, ShortTextsAreJudgedAsCharacterByCharacter) {
  if (!NUMERANT_BY_VECTOR) GTEST_SKIP() << "no vector: every text is scanned by characters";
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // \xAE and \xB0 are '.' and '0' with the top bit set, so a comparison that lost that bit would
  // take them for a point and a digit. The NUL is added separately because a string built from a
  // literal stops at the first one.
  const std::string others = std::string(".+-/:Aa z\x80\xAE\xB0\xFF") + '\0';
  std::mt19937_64 random(51);
  int word_sized = 0;  // texts a word holds that the check passes
  for (int i = 0; i < 200000; ++i) {
    // One text in eight gets any base from 2 to 36; the others get 2 to 11, so that base 11, just
    // past the decimal digits, comes up often too.
    const auto base = static_cast<Base>(i % 8 == 0 ? MIN_BASE + static_cast<int>(random() % 35)
                                                   : 2 + static_cast<int>(random() % 10));
    const auto length = static_cast<std::size_t>(random() % 21);
    std::string text;
    if (random() % 4 == 0) text += random() % 2 == 0 ? '-' : '+';
    while (text.size() < length) {
      // Of 24 picks, 18 give a digit valid in the base, 2 a character from '0' to 'A' that may be
      // too large for it, 2 a point and 2 one of the others. Many texts therefore pass, and the
      // rest fail at varying places.
      const std::uint64_t pick = random() % 24;
      const auto draw = [&random](std::size_t count) {
        return static_cast<std::size_t>(random() % count);
      };
      text += pick < 18   ? alphabet[draw(static_cast<std::size_t>(base))]
              : pick < 20 ? alphabet[draw(11)]  // '0' to 'A'
              : pick < 22 ? '.'
                          : others[draw(others.size())];
    }
    const std::unique_ptr<char[]> alone(new char[std::max<std::size_t>(text.size(), 1)]);
    // The copy leaves out the string's terminating zero, which would otherwise be a readable byte
    // just after the text.
    std::copy(text.begin(), text.end(), alone.get());
    const std::string_view view(alone.get(), text.size());
    Verdict verdict;
    TextScan scan;
    const bool passes = check_number_text(base, view, verdict, scan);
    Verdict expected_verdict;
    TextScan expected;
    const bool expected_passes =
        check_number_text_by_characters(base, view, expected_verdict, expected);
    ASSERT_EQ(passes, expected_passes) << text << " in base " << base;
    ASSERT_EQ(verdict, expected_verdict) << text << " in base " << base;
    // The scans need to agree only for a text that passes; for a refused one the verdict is all
    // that is compared.
    if (!passes) continue;
    ASSERT_EQ(scan.radix_points, expected.radix_points) << text << " in base " << base;
    ASSERT_EQ(scan.first_point, expected.first_point) << text << " in base " << base;
    ASSERT_EQ(scan.integer_digits.known, expected.integer_digits.known) << text;
    if (expected.integer_digits.known) {
      ASSERT_EQ(scan.integer_digits.value, expected.integer_digits.value)
          << text << " in base " << base;
    }
    // For an empty std::string, text[0] is the terminating zero, so start is 0.
    const std::size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    // The characters between the sign and the point, or the end if first_point lies beyond it:
    // "-12.5" gives min(3, 5) - 1 = 2.
    const std::size_t before = std::min(expected.first_point, text.size()) - start;
    // Adds 1 for a passing text in a base up to 10 with at most one point, no more than 8
    // characters before it, and 1 to 16 characters after any sign.
    word_sized += base <= 10 && expected.radix_points <= 1 && before <= 8 &&
                  text.size() - start <= 16 && text.size() > start;
  }
  // More than 33333 of the 200000 texts must be of that kind, or the comparison could succeed
  // while hardly trying them.
  EXPECT_GT(word_sized, 200000 / 6);
}

TEST(Checks, BasesAtTheirLimits) {
  struct Case {
    Base input_base;
    Base output_base;
    Refusal refusal;
  };
  const Case cases[] = {{2, 2, Refusal::NONE},
                        {36, 36, Refusal::NONE},
                        {2, 36, Refusal::NONE},
                        {1, 36, Refusal::INPUT_BASE},
                        {37, 2, Refusal::INPUT_BASE},
                        {36, 37, Refusal::OUTPUT_BASE},
                        {2, 1, Refusal::OUTPUT_BASE},
                        {0, 0, Refusal::INPUT_BASE},
                        {10, 32767, Refusal::OUTPUT_BASE}};
  for (const Case& c : cases) {
    Verdict verdict;
    const bool passes = check_bases(c.input_base, c.output_base, verdict);
    EXPECT_EQ(verdict.refusal, c.refusal) << c.input_base << " " << c.output_base;
    EXPECT_EQ(passes, verdict.status() == CONVERTED) << c.input_base << " " << c.output_base;
  }
}

// A verdict from an earlier refusal never leaks into the next conversion.
TEST(Checks, EveryCallStartsAFreshVerdict) {
  ResultText result;
  Verdict verdict;
  // This refusal fills in a position, a character and a surplus count, so a leftover could show in
  // several fields.
  EXPECT_EQ(convert_number(10, 2, "1.2.3.X", result, verdict), REFUSED);
  EXPECT_EQ(convert_number(10, 2, "1.5", result, verdict), CONVERTED);
  EXPECT_EQ(verdict, Verdict{});
  // The bad base is reported before the text counts for anything: none of the four points may
  // appear in the verdict.
  EXPECT_EQ(convert_number(1, 2, "....", result, verdict), REFUSED);
  EXPECT_EQ(verdict, refused(Refusal::INPUT_BASE));
}

// The engine itself writes nothing: not the messages, not anything else.
TEST(Checks, ARefusalWritesNothing) {
  testing::Capture err(2);
  testing::Capture out(1);
  ResultText result;
  Verdict verdict;
  EXPECT_EQ(convert_number(10, 2, "1.2.3.4.X", result, verdict), REFUSED);
  EXPECT_EQ(convert_number(1, 2, "5", result), REFUSED);
  EXPECT_EQ(convert_number(10, 2, std::string(100, '1'), result), REFUSED);
  // A conversion that succeeds must be as silent as the refusals.
  EXPECT_EQ(convert_number(10, 2, "14.5", result), CONVERTED);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(err.text(), "");
}

// A fixed text refuses, in every build, what would not fit.
TEST(FixedText, RefusesWhatWouldNotFit) {
  FixedText<4> text;
  // All four places are for characters: a full text still comes back whole from c_str below.
  EXPECT_TRUE(text.assign("abcd"));
  EXPECT_FALSE(text.push_back('e'));
  EXPECT_FALSE(text.append("e"));
  EXPECT_EQ(text.view(), "abcd");
  // An assign that does not fit keeps the old text, neither cutting the new one nor clearing.
  EXPECT_FALSE(text.assign("abcde"));
  EXPECT_EQ(text.view(), "abcd");
  EXPECT_TRUE(text.assign("ab"));
  // Two characters and three more would make five, so none of the three is added and "cd" still
  // fits afterwards.
  EXPECT_FALSE(text.append("cde"));
  EXPECT_TRUE(text.append("cd"));
  EXPECT_EQ(text.view(), "abcd");
  EXPECT_EQ(std::string(text.c_str()), "abcd");
}

}  // namespace
}  // namespace numerant::convert
