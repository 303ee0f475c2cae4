// The C interface against the C++ one it wraps, on random texts in random
// bases (bad ones and wide ones included): the same status, digits,
// verdict and messages; and the values it reads, against the conversion.
#include <gtest/gtest.h>
#include <numerant/convert.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numerant/convert.hpp>
#include <numerant/messages.hpp>
#include <string>

#include "arithmetic/extended.hpp"
#include "convert/fraction_digits.hpp"
#include "convert/integer_digits.hpp"
#include "convert/number_parts.hpp"
#include "tests/support/random_numbers.hpp"
#include "tests/support/scale.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

// A base: mostly valid, sometimes just outside, sometimes far outside
// (beyond 16 bits, where narrowing would make it valid again).
int random_base(testing::RandomNumbers& random) {
  switch (random.below(12)) {
    case 0: return static_cast<int>(random.below(3));       // 0, 1, 2
    case 1: return 35 + static_cast<int>(random.below(3));  // 35, 36, 37
    case 2: return 65536 + 2 + static_cast<int>(random.below(35));
    case 3: return -65536 + 10;
    default: return 2 + static_cast<int>(random.below(35));
  }
}

// Both interfaces take a base as an int and refuse every one outside
// 2..36, whatever its width: none is narrowed to 16 bits (65546 would be
// 10, 65538 would be 2, -65526 would be 10).
TEST(CInterface, BasesOfAnyWidthAreRefusedNotNarrowed) {
  struct Case {
    int input_base;
    int output_base;
    Refusal refusal;
  };
  const Case cases[] = {
      {65546, 2, Refusal::INPUT_BASE},
      {65538, 2, Refusal::INPUT_BASE},
      {-65526, 2, Refusal::INPUT_BASE},
      {std::numeric_limits<int>::max(), 2, Refusal::INPUT_BASE},
      {std::numeric_limits<int>::min(), 2, Refusal::INPUT_BASE},
      {10, 65538, Refusal::OUTPUT_BASE},
      {10, 37, Refusal::OUTPUT_BASE},
      {10, 1, Refusal::OUTPUT_BASE},
      {10, 2, Refusal::NONE},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.input_base) + " " + std::to_string(c.output_base);
    ResultText result;
    Verdict verdict;
    const Status status = convert_number(c.input_base, c.output_base, "1", result, verdict);
    EXPECT_EQ(verdict.refusal, c.refusal) << where;
    EXPECT_EQ(status, c.refusal == Refusal::NONE ? CONVERTED : REFUSED) << where;
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict c_verdict{};
    EXPECT_EQ(
        numerant_convert(c.input_base, c.output_base, "1", 1, digits, sizeof digits, &c_verdict),
        status)
        << where;
    EXPECT_EQ(c_verdict.refusal, static_cast<int>(c.refusal)) << where;
  }
}

// The messages of a verdict on one line, written the plain way: every
// message in turn, its line feeds taken off, a sentence equal to the one
// before counted with it.
std::string messages_line_of(const numerant_verdict& verdict) {
  std::string line;
  std::string sentence;
  std::size_t repeats = 0;
  const auto flush = [&] {
    if (repeats == 0) return;
    if (!line.empty()) line += ' ';
    line += sentence;
    if (repeats > 1) line += " (" + std::to_string(repeats) + " times)";
  };
  for (std::size_t i = 0; i < numerant_message_count(&verdict); ++i) {
    std::string next = numerant_message_text(&verdict, i);
    while (!next.empty() && next.front() == '\n') next.erase(0, 1);
    while (!next.empty() && next.back() == '\n') next.pop_back();
    if (repeats > 0 && next == sentence) {
      ++repeats;
      continue;
    }
    flush();
    sentence = next;
    repeats = 1;
  }
  flush();
  return line;
}

TEST(CInterface, MessagesOnOneLine) {
  testing::RandomNumbers random(416);
  for (int i = 0; i < testing::scaled(20000); ++i) {
    const int input = random_base(random);
    std::string text = random.next(input >= 2 && input <= 36 ? input : 10);
    for (std::size_t n = random.below_size(6); n > 0; --n) {
      text.insert(random.below_size(text.size() + 1), 1, random.below(3) == 0 ? '@' : '.');
    }
    if (random.below(20) == 0) text += std::string(random.below_size(90), '1');
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict verdict{};
    numerant_convert(input, random_base(random), text.data(), text.size(), digits, sizeof digits,
                     &verdict);
    char line[NUMERANT_MESSAGES_LINE_CAPACITY];
    const std::size_t length = numerant_messages_line(&verdict, line, sizeof line);
    ASSERT_EQ(std::string(line), messages_line_of(verdict)) << input << " " << text;
    ASSERT_EQ(length, std::strlen(line)) << input << " " << text;
  }

  char line[NUMERANT_MESSAGES_LINE_CAPACITY];
  numerant_verdict verdict{};
  numerant_convert(10, 2, "1.2.3.4.5X", 10, nullptr, 0, &verdict);  // two past the second
  numerant_messages_line(&verdict, line, sizeof line);
  EXPECT_STREQ(line,
               "There are too many radix points in this input value. (2 times) Digits in Input "
               "number must be between zero and (Input base - 1). Invalid digit(s).");
  numerant_convert(10, 2, "1.2.3.4", 7, nullptr, 0, &verdict);
  numerant_messages_line(&verdict, line, sizeof line);
  EXPECT_STREQ(line, "There are too many radix points in this input value. (2 times)");
  numerant_convert(10, 2, "14.5", 4, nullptr, 0, &verdict);  // no room for the digits: no words
  EXPECT_EQ(numerant_messages_line(&verdict, line, sizeof line), 0U);
  EXPECT_STREQ(line, "");
}

TEST(CInterface, MessagesLineFitsItsCapacityOrIsCut) {
  // The longest line there can be: the most surplus radix points, then a digit.
  numerant_verdict verdict{};
  verdict.refusal = NUMERANT_REFUSAL_DIGIT;
  verdict.surplus_radix_points = std::numeric_limits<std::size_t>::max() - 2;
  char line[NUMERANT_MESSAGES_LINE_CAPACITY];
  const std::size_t length = numerant_messages_line(&verdict, line, sizeof line);
  EXPECT_LT(length, sizeof line);
  // (Counted at once: written out, the messages would never end.)
  EXPECT_EQ(std::string(line), "There are too many radix points in this input value. (" +
                                   std::to_string(verdict.surplus_radix_points) +
                                   " times) Digits in Input number must be between zero and "
                                   "(Input base - 1). Invalid digit(s).");
  // A shorter buffer holds the line's start and its zero; the whole
  // length is still told.
  char short_line[11];
  EXPECT_EQ(numerant_messages_line(&verdict, short_line, sizeof short_line), length);
  EXPECT_EQ(std::string(short_line), std::string(line, 10));
  EXPECT_EQ(numerant_messages_line(&verdict, nullptr, 0), length);
  EXPECT_EQ(numerant_messages_line(nullptr, line, sizeof line), 0U);
  EXPECT_STREQ(line, "");
}

TEST(CInterface, AgreesWithTheCppInterface) {
  testing::RandomNumbers random(415);
  for (int i = 0; i < testing::scaled(100000); ++i) {
    const int input = random_base(random);
    const int output = random_base(random);
    std::string text = random.next(input >= 2 && input <= 36 ? input : 10);
    if (random.below(10) == 0) text += random.below(2) == 0 ? ".." : "Z@";
    if (random.below(20) == 0) text += std::string(random.below_size(90), '1');

    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict c{};
    const int c_status =
        numerant_convert(input, output, text.data(), text.size(), digits, sizeof digits, &c);

    // The C++ interface takes the same ints.
    ResultText result;
    Verdict verdict;
    const Status status = convert_number(input, output, text, result, verdict);
    // The engine's own base for the stages called below.
    const auto narrow = [](int base) {
      return base >= MIN_BASE && base <= MAX_BASE ? static_cast<Base>(base) : Base{0};
    };

    const std::string where = std::to_string(input) + " " + std::to_string(output) + " " + text;
    ASSERT_EQ(c_status, status) << where;
    ASSERT_EQ(c.refusal, static_cast<int>(verdict.refusal)) << where;
    EXPECT_EQ(c.surplus_radix_points, verdict.surplus_radix_points) << where;
    EXPECT_EQ(c.radix_points, verdict.radix_points) << where;
    EXPECT_EQ(c.position, verdict.position) << where;
    EXPECT_EQ(c.character, static_cast<unsigned char>(verdict.character)) << where;
    EXPECT_EQ(c.length, verdict.length) << where;
    if (status == CONVERTED) {
      ASSERT_EQ(std::string(digits), std::string(result.view())) << where;
      ASSERT_EQ(c.result_length, result.size()) << where;
    }
    ASSERT_EQ(numerant_message_count(&c), message_count(verdict)) << where;
    for (std::size_t m = 0; m < message_count(verdict); ++m) {
      ASSERT_EQ(std::string(numerant_message_text(&c, m)), std::string(message_text(verdict, m)))
          << where;
    }

    // The values read are those converted: written out again in the
    // output base, they give the same digits.
    numerant_number_value value{};
    numerant_verdict read_verdict{};
    const int read_status =
        numerant_read_number(input, text.data(), text.size(), &value, &read_verdict);
    if (narrow(input) == 0 || status == CONVERTED) {
      ASSERT_EQ(read_status, narrow(input) == 0 ? NUMERANT_REFUSED : NUMERANT_CONVERTED) << where;
    }
    if (status == CONVERTED) {
      // Written out again, the values read give the digits converted; and
      // each part's 80-bit encoding is its double's.
      ResultText joined;
      convert::integer_digits<Extended>(joined, narrow(output), value.integer_part.value);
      if (value.fraction_part.value != 0) {
        joined.push_back(RADIX_POINT);
        convert::FractionDigits fraction;
        convert::fraction_digits(fraction, narrow(output), value.fraction_part.value);
        joined.append(fraction.view());
      }
      EXPECT_EQ(joined.view(), result.view()) << where;
      for (const numerant_part_value& part : {value.integer_part, value.fraction_part}) {
        const Extended held = Extended::from_bits({part.sign_exponent, part.significand});
        EXPECT_EQ(std::bit_cast<std::uint64_t>(held.to_double()),
                  std::bit_cast<std::uint64_t>(part.value))
            << where;
        EXPECT_EQ(held.sign_exponent_bits(),
                  Extended::from_double(part.value).sign_exponent_bits());
      }
    }
  }
}

}  // namespace
}  // namespace numerant
