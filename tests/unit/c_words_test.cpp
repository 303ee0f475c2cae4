// The C interface's words and pictures: the refusal's sentence around a
// binding's literals, a part's 80-bit fields and its double's exact
// decimal (against a decimal worked out by halving and doubling digit
// strings), and one number's report against the program's own run.
#include <gtest/gtest.h>
#include <numerant/convert.h>
#include <numerant/run.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/random_numbers.hpp"
#include "tests/support/scale.hpp"

namespace numerant {
namespace {

// Runs a real conversion and keeps only its verdict, so the sentence tests start from verdicts the
// library itself fills in. The digits go to a local buffer and are dropped.
numerant_verdict verdict_of(int input_base, int output_base, const std::string& text) {
  numerant_verdict verdict{};
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_convert(input_base, output_base, text.data(), text.size(), digits, sizeof digits,
                   &verdict);
  return verdict;
}

// The returned length is that of the whole sentence even when the buffer cuts it, so the check
// against strlen also proves that 512 bytes were enough. A longer sentence would fail here rather
// than be compared cut.
std::string sentence_of(const numerant_verdict& verdict, const numerant_refusal_names& names) {
  char sentence[512];
  const std::size_t length = numerant_refusal_sentence(&verdict, &names, sentence, sizeof sentence);
  EXPECT_EQ(length, std::strlen(sentence));
  return sentence;
}

TEST(RefusalSentence, NamesTheNumberTheBasesAndTheCharacter) {
  struct Case {
    numerant_verdict verdict;
    // In the rows below, the first number is the length of the whole input and the second how much
    // of it the literal shows. When they differ, as with 90 and 4, the sentence adds "... (90
    // characters)". A null unit gives "characters", a null number gives "a number" and a null base
    // gives "?".
    numerant_refusal_names names;
    const char* sentence;
  };
  const Case cases[] = {
      {verdict_of(10, 2, "12A"),
       {"'12A'", 3, 3, nullptr, "10", "2", "'A'", 2},
       "cannot convert '12A' from base 10 to base 2: 'A' at index 2: Digits in Input number "
       "must be between zero and (Input base - 1). Invalid digit(s)."},
      // The character unnamed: no index either.
      {verdict_of(10, 2, "12A"),
       {"\"12A\"", 3, 3, nullptr, "10", "2", nullptr, 2},
       "cannot convert \"12A\" from base 10 to base 2: Digits in Input number must be between "
       "zero and (Input base - 1). Invalid digit(s)."},
      // A character named for a refusal that is not a digit's is not shown.
      {verdict_of(10, 2, "1.2.3.4"),
       {"'1.2.3.4'", 7, 7, nullptr, "10", "2", "'.'", 3},
       "cannot convert '1.2.3.4' from base 10 to base 2: There are too many radix points in "
       "this input value. (2 times)"},
      {verdict_of(40, 2, "1"),
       {"'1'", 1, 1, nullptr, "40", "2", nullptr, 0},
       "cannot convert '1' from base 40 to base 2: Invalid base supplied for Input Number."},
      // A long number by its first characters, in the binding's unit.
      {verdict_of(10, 2, std::string(90, '1')),
       {"'1111'", 90, 4, nullptr, "10", "2", nullptr, 0},
       "cannot convert '1111'... (90 characters) from base 10 to base 2: There are too many "
       "characters in this input value (at most 81)."},
      {verdict_of(10, 2, std::string(90, '1')),
       {"'11'", 90, 2, "bytes", "10", "2", nullptr, 0},
       "cannot convert '11'... (90 bytes) from base 10 to base 2: There are too many characters "
       "in this input value (at most 81)."},
      {verdict_of(10, 37, "1"),
       {nullptr, 0, 0, nullptr, nullptr, "37", nullptr, 0},
       "cannot convert a number from base ? to base 37: Invalid base supplied for Output "
       "Number."},
  };
  for (const Case& c : cases) EXPECT_EQ(sentence_of(c.verdict, c.names), c.sentence);
}

TEST(RefusalSentence, IsCutWhereTheRoomEndsAndToldWhole) {
  const numerant_verdict verdict = verdict_of(10, 2, "12A");
  const numerant_refusal_names names{"'12A'", 3, 3, nullptr, "10", "2", "'A'", 2};
  const std::string whole = sentence_of(verdict, names);
  // Twelve bytes hold eleven characters and the closing zero, so the room ends up with "cannot
  // conv".
  char room[12];
  EXPECT_EQ(numerant_refusal_sentence(&verdict, &names, room, sizeof room), whole.size());
  EXPECT_EQ(std::string(room), whole.substr(0, sizeof room - 1));
  // A null buffer of size zero is how a caller measures the sentence before making room for it.
  EXPECT_EQ(numerant_refusal_sentence(&verdict, &names, nullptr, 0), whole.size());
}

// The exact decimal of m * 2^e worked out another way: the decimal digits
// of m, doubled or halved digit string by digit string, e times.
std::string halved_and_doubled(double value) {
  // NaN and infinity must leave before frexp, which gives no usable exponent for them. The sign of
  // a NaN is not shown.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  // frexp gives a fraction in [0.5, 1), or 0 for zero, and a double has at most 53 significant
  // bits, so scaling by 2^53 gives a whole number with nothing rounded. For 14.5 the fraction is
  // 0.90625 and the exponent 4, which becomes -49 once the 53 is taken off. Denormals come out
  // normalized by frexp and need no case of their own.
  auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  // Integer digits and fraction digits, most significant first.
  std::string integer = std::to_string(m);
  std::string places;
  // Doubles the digit string from its last digit up, as on paper: "75" gives 0 carry 1, then 5
  // carry 1, and the carry goes in front for "150". The carry is at most 1, since 9 * 2 + 1 is 19,
  // so one new digit is enough.
  for (; exponent > 0; --exponent) {
    int carry = 0;
    for (std::size_t i = integer.size(); i-- > 0;) {
      const int d = (integer[i] - '0') * 2 + carry;
      integer[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    if (carry != 0) integer.insert(integer.begin(), static_cast<char>('0' + carry));
  }
  // Halves by long division over the integer and fraction digits as one string. A last remainder
  // of 1 becomes a further digit 5, so no halving loses anything: "29" gives "14" and remainder 1,
  // hence "145", split again as 14 and 5.
  for (; exponent < 0; ++exponent) {
    std::string all = integer + places;
    std::string half;
    int remainder = 0;
    for (const char digit : all) {
      const int d = remainder * 10 + (digit - '0');
      half.push_back(static_cast<char>('0' + d / 2));
      remainder = d % 2;
    }
    half.push_back(static_cast<char>('0' + remainder * 5));
    // The integer part keeps its width, so the radix point stays put while leading zeros gather in
    // front of it. Each halving adds one place, often a zero, which is why both ends are trimmed
    // afterwards.
    integer = half.substr(0, integer.size());
    places = half.substr(integer.size());
  }
  // For an integer part of zeros alone the search returns npos, and the minimum then leaves the
  // last zero standing: "00" becomes "0", never an empty string.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  while (!places.empty() && places.back() == '0') places.pop_back();
  // signbit, and not a comparison with zero, because -0.0 must come out as "-0".
  std::string text = std::signbit(value) ? "-" : "";
  text += integer;
  if (!places.empty()) text += "." + places;
  return text;
}

// The 80-bit fields are left zero, so the decimal checked here can come from the part's double
// alone.
std::string exact_decimal(double value) {
  numerant_part_value part{value, 0, 0};
  char decimal[NUMERANT_DECIMAL_CAPACITY];
  const std::size_t length = numerant_decode_part(&part, nullptr, decimal, sizeof decimal);
  EXPECT_EQ(length, std::strlen(decimal));
  return decimal;
}

TEST(DecodePart, ExactDecimalOfEveryKindOfDouble) {
  const struct {
    double value;
    const char* decimal;
  } table[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {14.5, "14.5"},
      {0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {12345678901234567890.0, "12345678901234567168"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& row : table) EXPECT_EQ(exact_decimal(row.value), row.decimal) << row.value;

  // The extremes, and random doubles of every binade.
  std::vector<double> values = {std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), -1.0, 1.0};
  testing::RandomNumbers random(2027);
  for (int i = 0; i < testing::scaled(300); ++i) {
    // The exponent field stays below 0x7FF, which keeps infinities and NaNs out, while 0 lets
    // denormals in. The sign bit is drawn separately on the next line.
    const std::uint64_t bits = (random.below(0x7FF) << 52) | random.below(std::uint64_t{1} << 52);
    values.push_back(std::bit_cast<double>(bits | (random.below(2) << 63)));
  }
  for (const double value : values) {
    const std::string decimal = exact_decimal(value);
    // A failure prints the bit pattern, which names the double exactly where a rounded decimal
    // would not.
    ASSERT_EQ(decimal, halved_and_doubled(value)) << std::bit_cast<std::uint64_t>(value);
    // Strictly less, because the capacity has to hold the closing zero as well.
    EXPECT_LT(decimal.size(), NUMERANT_DECIMAL_CAPACITY);
  }
  // The longest fits, and a shorter room holds its start.
  const std::string longest = exact_decimal(-std::numeric_limits<double>::denorm_min());
  // A minus sign, "0." and 1074 places: 2^-1074 is 5^1074 / 10^1074, and its last digit is a 5, so
  // no place can be trimmed.
  EXPECT_EQ(longest.size(), 1 + 2 + 1074U);
  numerant_part_value part{-std::numeric_limits<double>::denorm_min(), 0, 0};
  char room[8];
  EXPECT_EQ(numerant_decode_part(&part, nullptr, room, sizeof room), longest.size());
  EXPECT_EQ(std::string(room), longest.substr(0, 7));
}

// The top bit of sign_exponent is the sign and the other 15 bits are the biased exponent, with
// 16383 taken off: 0x4002 is 16386, giving 3, and 14.5 is 1.8125 * 2^3. A biased exponent of 0
// counts as 1, hence 1 - 16383 for zeros and denormals. Only a zero significand there sets the
// zero flag.
TEST(DecodePart, FieldsOfThe80BitFormat) {
  const struct {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    numerant_part_fields fields;
  } table[] = {
      {0x4002, 0xE800000000000000, {0, 0x4002, 3, 0xE800000000000000, 0}},      // 14.5
      {0xBFFF, 0x8000000000000000, {1, 0x3FFF, 0, 0x8000000000000000, 0}},      // -1
      {0x0000, 0, {0, 0, 1 - 16383, 0, 1}},                                     // zero
      {0x8000, 0, {1, 0, 1 - 16383, 0, 1}},                                     // -0
      {0x0000, 1, {0, 0, 1 - 16383, 1, 0}},                                     // a denormal
      {0x7FFF, 0x8000000000000000, {0, 0x7FFF, 16384, 0x8000000000000000, 0}},  // infinity
  };
  for (const auto& row : table) {
    // The double is 0.0 in every row, so the fields must come from the 80-bit encoding and not
    // from the value.
    const numerant_part_value part{0.0, row.sign_exponent, row.significand};
    numerant_part_fields fields{};
    numerant_decode_part(&part, &fields, nullptr, 0);
    EXPECT_EQ(fields.negative, row.fields.negative) << row.sign_exponent;
    EXPECT_EQ(fields.biased_exponent, row.fields.biased_exponent) << row.sign_exponent;
    EXPECT_EQ(fields.exponent, row.fields.exponent) << row.sign_exponent;
    EXPECT_EQ(fields.significand, row.fields.significand) << row.sign_exponent;
    EXPECT_EQ(fields.zero, row.fields.zero) << row.sign_exponent;
  }
}

// The program's run on one number, for its report line and its words.
struct ProgramRun {
  std::string output;
  std::string error;
  int status;
};
ProgramRun run_on(const std::string& input, const std::string& output, const std::string& text) {
  const char* arguments[] = {"numerant", input.c_str(), output.c_str(), text.c_str()};
  std::size_t output_size = 0;
  std::size_t error_size = 0;
  // Measures both streams first, so that the run has room for everything it writes.
  numerant_run_capacity(4, arguments, &output_size, &error_size);
  std::string out(output_size, '\0');
  std::string error(error_size, '\0');
  std::size_t out_length = 0;
  std::size_t error_length = 0;
  const int status = numerant_run(4, arguments, out.data(), out.size(), &out_length, error.data(),
                                  error.size(), &error_length);
  // The strings keep their measured size and are not shortened to the lengths written, so
  // comparing them exactly also requires the measure to be exact.
  return {out, error, status};
}

// Bases as text, since the report and the program both parse them: 0 to 2, values beyond 16 bits,
// a leading space with trailing letters, a negative one, and mostly 2 to 36.
std::string random_base_text(testing::RandomNumbers& random) {
  switch (random.below(10)) {
    case 0: return std::to_string(random.below(3));
    case 1: return std::to_string(65536 + 2 + random.below(35));
    case 2: return " 16abc";
    case 3: return "-7";
    default: return std::to_string(2 + random.below(35));
  }
}

TEST(ReportNumber, SaysWhatTheProgramSays) {
  testing::RandomNumbers random(2028);
  for (int i = 0; i < testing::scaled(3000); ++i) {
    const std::string input = random_base_text(random);
    const std::string output = random_base_text(random);
    const int read_input = numerant_read_base(input.c_str());
    // Digits are drawn for the base as the library reads it, so that many numbers convert; a base
    // out of range falls back to 10.
    std::string text = random.next(read_input >= 2 && read_input <= 36 ? read_input : 10);
    if (random.below(8) == 0) text.insert(random.below_size(text.size() + 1), "..@");
    if (random.below(20) == 0) text += std::string(random.below_size(200), '7');
    // The line repeats the number itself, so its buffer grows with the text and the constant
    // covers the rest.
    std::vector<char> line(text.size() + NUMERANT_REPORT_LINE_ROOM);
    char messages[NUMERANT_MESSAGES_LINE_CAPACITY];
    numerant_report report{};
    const int status =
        numerant_report_number(input.c_str(), output.c_str(), text.data(), text.size(), line.data(),
                               line.size(), messages, sizeof messages, &report);
    const ProgramRun run = run_on(input, output, text);
    const std::string where = input + " " + output + " " + text;
    ASSERT_EQ(status, report.status) << where;
    // The program's status here is 1 for a converted number and 0 for a refused one, so it is not
    // compared with the C status directly.
    ASSERT_EQ(status == NUMERANT_CONVERTED ? 1 : 0, run.status) << where;
    // The report's line has no line feed and the program's output does, which also explains the
    // size less one below.
    ASSERT_EQ(std::string(line.data()) + "\n", run.output) << where;
    ASSERT_EQ(report.line_length, run.output.size() - 1) << where;
    EXPECT_EQ(report.input_base, read_input) << where;
    EXPECT_EQ(report.output_base, numerant_read_base(output.c_str())) << where;
    EXPECT_EQ(report.messages_length, std::strlen(messages)) << where;
    EXPECT_EQ(std::string(line.data() + report.number_start, text.size()), text) << where;
    EXPECT_EQ(run.output.substr(report.number_start + text.size(), 4), " -> ") << where;
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict verdict{};
    // Converts again with the bases the report says it read, so its verdict and digits are checked
    // against a separate call.
    numerant_convert(report.input_base, report.output_base, text.data(), text.size(), digits,
                     sizeof digits, &verdict);
    EXPECT_EQ(report.verdict.refusal, verdict.refusal) << where;
    EXPECT_EQ(report.verdict.position, verdict.position) << where;
    if (status == NUMERANT_CONVERTED) {
      EXPECT_EQ(std::string(line.data() + report.digits_start, report.digits_length),
                std::string(digits))
          << where;
      EXPECT_EQ(report.digits_start + report.digits_length, report.line_length) << where;
      EXPECT_STREQ(messages, "") << where;
    } else {
      // The words are the program's standard error, one line, before its
      // error line.
      char expected[NUMERANT_MESSAGES_LINE_CAPACITY];
      numerant_messages_line(&verdict, expected, sizeof expected);
      EXPECT_STREQ(messages, expected) << where;
      // The error line must end the stream: its words, the number and two line feeds. sizeof
      // counts the literal's closing zero, and the + 1 takes that back out.
      EXPECT_EQ(run.error.find("Error converting number "),
                run.error.size() - text.size() - sizeof "Error converting number \n\n" + 1)
          << where;
    }
  }
}

TEST(ReportNumber, CutsWhereTheRoomEnds) {
  char line[10];
  numerant_report report{};
  EXPECT_EQ(numerant_report_number("10", "2", "14.5", 4, line, sizeof line, nullptr, 0, &report),
            NUMERANT_CONVERTED);
  // Lengths and offsets describe the whole line even when it is cut: the digits start at 21, well
  // past the nine characters that fit in the room.
  EXPECT_EQ(report.line_length, std::strlen("(10) : 14.5 -> (2) : 1110.1"));
  EXPECT_STREQ(line, "(10) : 14");
  EXPECT_EQ(report.digits_start, std::strlen("(10) : 14.5 -> (2) : "));
  // A null base reads as 0 and is refused as the input base; the line then shows an empty number
  // and "?" in place of the output base and digits.
  EXPECT_EQ(numerant_report_number(nullptr, "2", nullptr, 0, nullptr, 0, nullptr, 0, &report),
            NUMERANT_REFUSED);
  EXPECT_EQ(report.verdict.refusal, NUMERANT_REFUSAL_INPUT_BASE);
  EXPECT_EQ(report.line_length, std::strlen("(0) :  -> ?"));
}

}  // namespace
}  // namespace numerant
