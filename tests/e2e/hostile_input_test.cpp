// Command lines no user means to type: every byte value, empty and huge
// arguments, thousands of numbers, odd bases, numbers at the length limit.
// Converted results are checked against the engine run in this process
// with the software arithmetic, so the programs' x87 digits are compared
// with an emulation of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "arithmetic/soft/soft_extended.hpp"
#include "convert/conversion.hpp"
#include "tests/e2e/programs.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

using testing::Capture;
using testing::Outcome;

// Runs the same command line through each built program in turn and compares both streams and the
// exit status with one expected outcome. The checks are EXPECT, so a mismatch in one program still
// lets the others run.
void expect_all(const std::vector<std::string>& arguments, const Outcome& expected) {
  for (const std::string& path : testing::executables()) {
    std::vector<std::string> argv{"numerant"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Outcome got = testing::run_numerant(path, argv);
    const std::string name = testing::base_name(path);
    // The strings are compared inside EXPECT_TRUE so that a mismatch prints at most 2000 bytes;
    // EXPECT_EQ would print both texts, which run to many thousands of lines in the larger tests.
    EXPECT_TRUE(got.out == expected.out) << name << ": stdout differs (" << got.out.size()
                                         << " bytes, expected " << expected.out.size() << ")\n"
                                         << got.out.substr(0, 2000);
    EXPECT_TRUE(got.err == expected.err) << name << ": stderr differs\n" << got.err.substr(0, 2000);
    EXPECT_EQ(got.status, expected.status) << name;
  }
}

const std::string D =
    "\nDigits in Input number must be between zero and (Input base - 1).\nInvalid digit(s).\n";
const std::string TOO_LONG = "There are too many characters in this input value (at most 81).\n";

// The expected outcome of a command line, number by number.
class Expected {
 public:
  // The bases are the text the program prints back, not what was typed: the argument "65546" is
  // shown as "10".
  Expected(std::string input_base, std::string output_base)
      : input_(std::move(input_base)), output_(std::move(output_base)) {}

  Expected& converted(const std::string& number, const std::string& result) {
    outcome_.out += "(" + input_ + ") : " + number + " -> (" + output_ + ") : " + result + "\n";
    ++count_;
    // Only conversions advance the count, and an exit status keeps just its low 8 bits, so 256
    // successes would read as 0.
    outcome_.status = count_ % 256;
    return *this;
  }
  // A refusal writes to both streams: its messages and then the "Error converting" line on
  // standard error, and a "-> ?" line on standard output. The count stays as it was, so the status
  // still tells only the successes.
  Expected& refused(const std::string& number, const std::string& messages) {
    outcome_.err += messages;
    outcome_.out += "(" + input_ + ") : " + number + " -> ?\n";
    outcome_.err += "Error converting number " + number + "\n\n";
    outcome_.status = count_ % 256;
    return *this;
  }
  // Converted, with the digits the software arithmetic gives.
  Expected& emulated(Base input_base, Base output_base, const std::string& number) {
    // The bases given here must be the same as the texts given to the constructor, because the
    // conversion uses these and the expected line prints those.
    ResultText result;
    Verdict verdict;
    EXPECT_EQ(convert::convert_number_with<SoftExtended>(input_base, output_base, number, result,
                                                         verdict),
              CONVERTED)
        << number;
    return converted(number, std::string(result.view()));
  }
  // The reference points into this object. Passing it on from a chained temporary works because
  // the temporary lives until the end of the full expression; keeping it any longer would leave it
  // dangling.
  [[nodiscard]] const Outcome& outcome() const { return outcome_; }

 private:
  std::string input_, output_;
  Outcome outcome_{"", "", 0};
  int count_ = 0;
};

TEST(Hostile, EveryByteInANumber) {
  if (testing::FOREIGN_PROGRAMS)
    GTEST_SKIP() << "a Windows C runtime hands its program the arguments in its own code page";
  std::vector<std::string> arguments{"10", "10"};
  Expected expected("10", "10");
  // Starts at 1 because a zero byte would end the argument. All 255 numbers share one command
  // line: the ten digits and the point convert, giving status 11, and the other 244 are refused,
  // signs and spaces in the middle included.
  for (int byte = 1; byte < 256; ++byte) {
    const char ch = static_cast<char>(byte);
    const std::string number = std::string("1") + ch + "1";
    arguments.push_back(number);
    if (ch >= '0' && ch <= '9') {
      expected.converted(number, number);
    } else if (ch == '.') {
      expected.converted(number, "1.1");
    } else {
      expected.refused(number, D);
    }
  }
  expect_all(arguments, expected.outcome());
}

TEST(Hostile, BytesInBases) {
  struct Case {
    std::string base;
    std::string shown;
  };
  // The literals are split after \x01 and \x80 because a hex escape would otherwise take the
  // following "10" as more of its digits. Leading white space is skipped and a trailing byte
  // ignored, while a base that starts with another byte, or is empty, reads as 0.
  const Case cases[] = {{"\x01"
                         "10",
                         "0"},
                        {"\t\r\n10", "10"},
                        {"\x80"
                         "10",
                         "0"},
                        {"10\xff", "10"},
                        {"\x7f", "0"},
                        {"", "0"}};
  for (const Case& c : cases) {
    Expected expected(c.shown, "2");
    if (c.shown == "10") {
      expected.converted("5", "101");
    } else {
      expected.refused("5", "Invalid base supplied for Input Number.\n");
    }
    expect_all({c.base, "2", "5"}, expected.outcome());
  }
}

TEST(Hostile, OddBases) {
  struct Case {
    std::string input, output, shown_input, shown_output;
  };
  // The bases shown are the low 16 bits of the typed value, read as signed: 65546 is 65536 + 10,
  // so 10; 4294967298 is 2^32 + 2, so 2. Twenty nines are 10^20 - 1, and 10^20 is a multiple of
  // 65536, which leaves -1. "0x10" stops at the x and gives 0.
  const Case cases[] = {{"65546", "-65526", "10", "10"},
                        {"  +10", "0x10", "10", "0"},
                        {"99999999999999999999", "10", "-1", "10"},
                        {"2147483658", "2147483650", "10", "2"},
                        {"-2147483638", "4294967298", "10", "2"}};
  for (const Case& c : cases) {
    Expected expected(c.shown_input, c.shown_output);
    if (c.shown_input != "10") {
      expected.refused("5", "Invalid base supplied for Input Number.\n");
    } else if (c.shown_output == "0") {
      expected.refused("5", "Invalid base supplied for Output Number.\n");
    } else {
      expected.converted("5", c.shown_output == "2" ? "101" : "5");
    }
    expect_all({c.input, c.output, "5"}, expected.outcome());
  }
}

TEST(Hostile, EmptyArguments) {
  // Both bases are invalid here, yet only the input base is reported.
  expect_all({"", "", ""},
             Expected("0", "0").refused("", "Invalid base supplied for Input Number.\n").outcome());
  // An empty number and a lone point are zero, not errors, so all three count and the status is 3.
  expect_all(
      {"10", "2", "", "", "."},
      Expected("10", "2").converted("", "0").converted("", "0").converted(".", "0").outcome());
}

// Linux takes no single argument over 128 KiB (MAX_ARG_STRLEN), so the
// largest it passes; the front end's own test takes 1 MiB in process.
TEST(Hostile, TheLargestArguments) {
  if (testing::FOREIGN_PROGRAMS)
    GTEST_SKIP() << "a Windows command line holds at most 32,767 characters";
  // One byte under 128 KiB leaves room for the terminating null.
  const std::string digits(128 * 1024 - 1, '1');
  const std::string letters(128 * 1024 - 1, 'X');
  // The letters are too long as well, but the invalid digit is what gets reported. The 3 shows
  // that the programs carry on after both refusals.
  expect_all({"10", "2", digits, letters, "3"}, Expected("10", "2")
                                                    .refused(digits, TOO_LONG)
                                                    .refused(letters, D)
                                                    .converted("3", "11")
                                                    .outcome());
}

TEST(Hostile, TwentyThousandNumbers) {
  if (testing::FOREIGN_PROGRAMS)
    GTEST_SKIP() << "a Windows command line holds at most 32,767 characters";
  std::vector<std::string> arguments{"10", "16"};
  Expected expected("10", "16");
  // The largest product, 19999 * 7919 = 158372081, fits an int and takes seven hex digits.
  for (int i = 0; i < 20000; ++i) {
    const std::string number = std::to_string(i * 7919);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", i * 7919);
    arguments.push_back(number);
    expected.converted(number, hex);
  }
  // 20000 is 78 * 256 + 32, so the expected status is 32 and the wrap of the count is really
  // exercised.
  ASSERT_EQ(expected.outcome().status, 20000 % 256);
  expect_all(arguments, expected.outcome());
}

// 81 characters are converted and 82 refused, wherever the sign and the
// radix point stand.
TEST(Hostile, NumbersAtTheLengthLimit) {
  for (const std::string sign : {"", "-", "+"}) {
    std::vector<std::string> arguments{"10", "3"};
    Expected expected("10", "3");
    for (std::size_t length : {std::size_t{81}, std::size_t{82}}) {
      // The last step, point == length, leaves the number without a point. Elsewhere the point
      // replaces a 9, so the length stays the same, sign and point included.
      for (std::size_t point = sign.size(); point <= length; ++point) {
        std::string number = sign + std::string(length - sign.size(), '9');
        if (point < length) number[point] = '.';
        arguments.push_back(number);
        if (length == 81) {
          expected.emulated(10, 3, number);
        } else {
          expected.refused(number, TOO_LONG);
        }
      }
    }
    expect_all(arguments, expected.outcome());
  }
}

TEST(Hostile, ResultsOfOverFourHundredDigits) {
  // Each number is 81 characters long, the most accepted. A base 36 digit is worth about 5.17
  // bits, so the results have some 419 and 414 binary digits; the second also covers the sign and
  // lower-case digits.
  const std::string z(81, 'Z');
  const std::string minus_z = "-" + std::string(80, 'z');
  std::vector<std::string> arguments{"36", "2", z, minus_z};
  Expected expected("36", "2");
  expected.emulated(36, 2, z).emulated(36, 2, minus_z);
  EXPECT_GT(expected.outcome().out.size(), 800U);
  expect_all(arguments, expected.outcome());
  // In base 3 the remainders past 2^53 go astray: '#' and more.
  Expected astray("36", "3");
  astray.emulated(36, 3, z);
  expect_all({"36", "3", z}, astray.outcome());
}

}  // namespace
}  // namespace numerant
