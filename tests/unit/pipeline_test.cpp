// The stages of a conversion and whole conversions, run over every
// arithmetic backend.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/model_loops.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/random_numbers.hpp"
#include "tests/support/scale.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

using testing::hex;

template <class Arithmetic>
class Pipeline : public ::testing::Test {};
TYPED_TEST_SUITE(Pipeline, testing::Backends);

struct Conversion {
  Base input_base;
  Base output_base;
  std::string text;
  std::string result;
};

// Whole conversions, the result as the pipeline writes it: the cases every
// binding's tests check (tests/cases/conversions.tsv).
const Conversion CONVERSIONS[] = {
#include "conversion_cases.inc"
};

TYPED_TEST(Pipeline, WholeConversions) {
  for (const Conversion& c : CONVERSIONS) {
    ResultText result;
    Verdict verdict;
    verdict.refusal = Refusal::LENGTH;  // overwritten by every call
    const Status status = convert::convert_number_with<TypeParam>(c.input_base, c.output_base,
                                                                  c.text, result, verdict);
    EXPECT_EQ(status, CONVERTED) << c.text;
    EXPECT_EQ(verdict, Verdict{}) << c.text;
    EXPECT_EQ(result.view(), c.result)
        << "(" << c.input_base << ") " << c.text << " -> (" << c.output_base << ")";
  }
}

// A fraction of largest digits can read as a hair above 1 through the
// roundings of its sum; its first digit is then the base itself.
TYPED_TEST(Pipeline, FractionAHairAboveOne) {
  const double value = convert::fraction_value<TypeParam>(20, "JJJJJJJJJJJJJJJJ2333333");
  EXPECT_EQ(value, 1.0 + 0x1p-52) << hex(value);
  convert::FractionDigits fast;
  convert::FractionDigits model;
  convert::fraction_digits(fast, 7, value);
  convert::fraction_digits_by_model<TypeParam>(model, 7, value);
  EXPECT_EQ(fast.view(), model.view());
  EXPECT_EQ(fast.view().substr(0, 1), "7");
  EXPECT_EQ(fast.size(), MAX_FRACTION_DIGITS);
}

// The checks' pass splits a number at its radix point: views of the text
// itself, the sign with the integer part.
TYPED_TEST(Pipeline, SplitNumber) {
  struct Case {
    std::string text;
    std::size_t integer_length;  // the fraction starts one past it, where there is a point
    bool point;
  };
  const Case cases[] = {{"14.5", 2, true}, {"5.", 1, true}, {".5", 0, true},   {"-.5", 1, true},
                        {"", 0, false},    {".", 0, true},  {"-12", 3, false}, {"+1.25", 2, true}};
  for (const Case& c : cases) {
    convert::NumberParts parts;
    Verdict verdict;
    ASSERT_TRUE(convert::check_number(10, 2, c.text, verdict, parts)) << c.text;
    const std::size_t fraction_start = c.point ? c.integer_length + 1 : c.text.size();
    EXPECT_EQ(parts.integer_text.data(), c.text.data()) << c.text;
    EXPECT_EQ(parts.integer_text.size(), c.integer_length) << c.text;
    if (c.point) {
      EXPECT_EQ(parts.fraction_text.data(), c.text.data() + fraction_start) << c.text;
    }
    EXPECT_EQ(parts.fraction_text.size(), c.text.size() - fraction_start) << c.text;
  }
  // split_at on a text of any length: views, nothing copied.
  const std::string longer(90, '1');
  const std::string text = longer + "." + longer;
  const convert::NumberParts parts = convert::split_at(text, longer.size());
  EXPECT_EQ(parts.integer_text, longer);
  EXPECT_EQ(parts.fraction_text, longer);
  EXPECT_EQ(parts.fraction_text.data(), text.data() + longer.size() + 1);
  EXPECT_EQ(convert::split_at(text, std::string_view::npos).integer_text, text);
}

TYPED_TEST(Pipeline, IntegerValues) {
  struct Case {
    Base base;
    std::string text;
    double value;
  };
  const Case cases[] = {
      {10, "", 0.0},        {10, "+", 0.0},
      {10, "-", -0.1},      {10, "-0", -0.1},
      {10, "-12", -12.1},   {10, "14", 14.0},
      {16, "ff", 255.0},    {10, "+007", 7.0},
      {2, "-1", -1.1},      {10, "9007199254740993", 9007199254740992.0},
      {36, "-zz", -1295.1},
  };
  for (const Case& c : cases) {
    for (const double value : {convert::integer_value<TypeParam>(c.base, c.text),
                               convert::integer_value_by_model<TypeParam>(c.base, c.text)}) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
          << c.text << ": " << hex(value) << " expected " << hex(c.value);
    }
  }
}

// The digits of 2^64 + 1 in `base`, which a 64-bit integer that wraps reads
// as 1.
std::string two_to_64_plus_1(Base base) {
  std::uint64_t limbs[] = {1, 0, 1};  // 32 bits each, the most significant first
  std::string digits;
  while (limbs[0] != 0 || limbs[1] != 0 || limbs[2] != 0) {
    std::uint64_t remainder = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t both = (remainder << 32) | limb;
      limb = both / static_cast<std::uint64_t>(base);
      remainder = both % static_cast<std::uint64_t>(base);
    }
    digits.insert(digits.begin(), convert::DIGIT_SYMBOLS[remainder]);
  }
  return digits;
}

// The integer digits the checks' scan reads as it passes them give the
// value the reading's own loop gives, bit for bit: random texts of every
// base, and in each base runs of largest digits around the longest the scan
// may keep (twelve: 36^12 is below 2^64), 2^64 + 1, with and without sign
// and leading zeros.
TYPED_TEST(Pipeline, ScannedIntegerDigitsReadAsTheTextSays) {
  testing::RandomNumbers random(1212);
  int failures = 0;
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    std::vector<std::string> texts;
    const char largest = convert::DIGIT_SYMBOLS[base - 1];
    for (const std::size_t count : {11U, 12U, 13U, 14U, 17U, 20U, 53U, 64U, 65U}) {
      const std::string digits(count, largest);
      for (const std::string sign : {"", "-", "+"}) {
        texts.push_back(sign + digits);
        texts.push_back(sign + digits + ".1");
        texts.push_back(sign + "000" + digits.substr(3));
        texts.push_back(sign + std::string(count - 1, '0') + largest);
      }
    }
    for (const std::string sign : {"", "-", "+"}) texts.push_back(sign + two_to_64_plus_1(base));
    for (int i = 0; i < testing::scaled(300); ++i) texts.push_back(random.next(base));
    for (const std::string& text : texts) {
      Verdict verdict;
      convert::NumberParts parts;
      ASSERT_TRUE(convert::check_number(base, 10, text, verdict, parts)) << text;
      const double scanned =
          convert::integer_value<TypeParam>(base, parts.integer_text, parts.integer_digits);
      const double read = convert::integer_value<TypeParam>(base, parts.integer_text);
      if (std::bit_cast<std::uint64_t>(scanned) != std::bit_cast<std::uint64_t>(read) &&
          failures++ < 10) {
        ADD_FAILURE() << "(" << base << ") " << text << ": scanned " << hex(scanned) << ", read "
                      << hex(read);
      }
    }
  }
}

TYPED_TEST(Pipeline, FractionValues) {
  struct Case {
    Base base;
    std::string text;
    double value;
  };
  const Case cases[] = {
      {10, "", 0.0},  {10, "5", 0.5},  {10, "25", 0.25},    {16, "8", 0.5},
      {10, "1", 0.1}, {2, "11", 0.75}, {3, "1", 1.0 / 3.0}, {10, "99999999999999999999", 1.0},
  };
  for (const Case& c : cases) {
    const double value = convert::fraction_value<TypeParam>(c.base, c.text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
        << c.text << ": " << hex(value) << " expected " << hex(c.value);
  }
}

TYPED_TEST(Pipeline, IntegerDigits) {
  struct Case {
    Base base;
    double value;
    std::string digits;
  };
  const Case cases[] = {
      {2, 0.0, "0"},
      {2, 14.0, "1110"},
      {2, -12.1, "-1100"},
      {2, -0.1, "-0"},
      {10, -0.1, "-0"},
      {36, 1295.0, "ZZ"},
      {16, 18446744073709551616.0, "10000000000000000"},  // 2^64, exact in every pass
      {2, 0x1p418, "1" + std::string(418, '0')},          // the longest the loop writes
  };
  for (const Case& c : cases) {
    convert::IntegerDigits out;
    convert::integer_digits<TypeParam>(out, c.base, c.value);
    EXPECT_EQ(out.view(), c.digits) << hex(c.value) << " in base " << c.base;
    convert::integer_digits_by_model<TypeParam>(out, c.base, c.value);
    EXPECT_EQ(out.view(), c.digits) << "model: " << hex(c.value) << " in base " << c.base;
  }
  // 1e300 in base 10: the loop ends, every digit is a symbol, and the length
  // is that of the value's decimal exponent.
  convert::IntegerDigits out;
  convert::integer_digits<TypeParam>(out, 10, 1e300);
  EXPECT_EQ(out.size(), 301U);
}

TYPED_TEST(Pipeline, FractionDigits) {
  struct Case {
    Base base;
    double value;
    std::string digits;
  };
  const Case cases[] = {
      {2, 0.0, ""},
      {2, 0.5, "1"},
      {2, 0.75, "11"},
      {10, 0.1, "1"},
      {16, 0.5, "8"},
      {3, 0.5, std::string(71, '1')},
      {10, 1.0, "A"},
      {36, 1.0, "#"},
      {2, 0x1p-1074, std::string(71, '0')},
      {2, 1.0 - 0x1p-53, std::string(53, '1')},
  };
  for (const Case& c : cases) {
    convert::FractionDigits out;
    convert::fraction_digits_by_model<TypeParam>(out, c.base, c.value);
    EXPECT_EQ(out.view(), c.digits) << "model: " << hex(c.value) << " in base " << c.base;
    convert::fraction_digits(out, c.base, c.value);
    EXPECT_EQ(out.view(), c.digits) << hex(c.value) << " in base " << c.base;
  }
}

TYPED_TEST(Pipeline, PowerIsExactWhereTheValueFits) {
  // base^k is exact in 64 bits while it has at most 64 significant bits:
  // compare with a product of integers, and 1/base^k with a division.
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    std::uint64_t exact = 1;
    for (int k = 0; k <= 80; ++k) {
      const TypeParam expected = TypeParam::from_double(static_cast<double>(exact >> 32)) *
                                     TypeParam::from_double(4294967296.0) +
                                 TypeParam::from_double(static_cast<double>(exact & 0xFFFFFFFFU));
      const TypeParam got = convert::power<TypeParam>(base, k);
      EXPECT_EQ((got - expected).to_double(), 0.0) << base << "^" << k;
      const TypeParam inverse = convert::power<TypeParam>(base, -k);
      EXPECT_EQ((inverse - TypeParam::from_integer(1) / expected).to_double(), 0.0)
          << base << "^-" << k;
      const auto b = static_cast<std::uint64_t>(base);
      if (exact > UINT64_MAX / b) break;
      exact *= b;
    }
  }
}

// The compiled-in table holds exactly what the algorithm computes, with
// this backend's own arithmetic, for every base and exponent.
TYPED_TEST(Pipeline, PowerTableIsTheAlgorithm) {
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    for (int k = -convert::MAX_EXPONENT; k <= convert::MAX_EXPONENT; ++k) {
      const TypeParam computed = convert::power<TypeParam>(base, k);
      const TypeParam looked_up = convert::table_power<TypeParam>(base, k);
      // Equal values: their difference is an exact zero, and so is the
      // difference of their doubles.
      ASSERT_EQ((computed - looked_up).to_double(), 0.0) << base << "^" << k;
      ASSERT_EQ(computed.to_double(), looked_up.to_double()) << base << "^" << k;
    }
  }
}

// The powers made on demand while running, as the DOS programs make the
// input base's, in any order and with the base changing, are the table's
// (the same rows made in order while compiling), bit for bit.
TEST(PowerRowOnDemand, IsTheTable) {
  convert::PowerRowOnDemand row;
  std::mt19937 random(161);
  for (int round = 0; round < 3; ++round) {
    for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
      for (int i = 0; i < 200; ++i) {
        const int k = static_cast<int>(random() % convert::POWERS_PER_BASE) - convert::MAX_EXPONENT;
        ASSERT_TRUE(row.bits(base, k) == convert::table_power_bits(base, k)) << base << "^" << k;
      }
    }
  }
}

TEST(DigitIndex, LowSixteenBitsOrHash) {
  struct Case {
    double value;
    int index;
  };
  const Case cases[] = {
      {0.0, 0},
      {35.0, 35},
      {-1.0, -1},
      {65541.0, 5},       // 65536 + 5
      {32768.0, -32768},  // the low 16 bits read as signed
      {-65536.0, 0},
      {9223372036854774784.0, -1024},  // the largest double below 2^63
      {-9223372036854774784.0, 1024},
      {9223372036854775808.0, convert::NOT_A_DIGIT},   // 2^63
      {-9223372036854775808.0, convert::NOT_A_DIGIT},  // -2^63: its magnitude reaches 2^63
      {1e300, convert::NOT_A_DIGIT},
      {-1e300, convert::NOT_A_DIGIT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert::digit_index(c.value), c.index) << hex(c.value);
  }
}

// The radix point comes with fraction digits and only with them; the
// longest integer part and the longest fraction fit the result together.
TYPED_TEST(Pipeline, RadixPointOnlyWithFractionDigits) {
  struct Case {
    Base input_base, output_base;
    std::string text, digits;
  };
  const Case cases[] = {{10, 2, "5.", "101"}, {10, 2, ".5", "0.1"}, {10, 2, "-5.0", "-101"},
                        {10, 2, "0.0", "0"},  {16, 10, "F.", "15"}, {10, 3, "-.5", "-0.1111"}};
  for (const Case& c : cases) {
    ResultText result;
    Verdict verdict;
    ASSERT_EQ(convert::convert_number_with<TypeParam>(c.input_base, c.output_base, c.text, result,
                                                      verdict),
              CONVERTED);
    EXPECT_EQ(result.view().substr(0, c.digits.size()), c.digits) << c.text;
    EXPECT_EQ(result.view().find('.') != std::string_view::npos,
              c.digits.find('.') != std::string::npos)
        << c.text;
  }
  const std::string longest = std::string(79, 'Z') + ".Z";
  ResultText result;
  Verdict verdict;
  ASSERT_EQ(convert::convert_number_with<TypeParam>(36, 3, longest, result, verdict), CONVERTED);
  const std::size_t point = result.view().find('.');
  ASSERT_NE(point, std::string_view::npos);
  EXPECT_EQ(result.size() - point - 1, MAX_FRACTION_DIGITS);
}

}  // namespace
}  // namespace numerant
