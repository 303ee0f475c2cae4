// The usual number's one pass (convert/short_number.hpp) against the checks
// and the reading in full: the same status, verdict and bytes, in the
// arithmetic for calls and through the C entry, which converts it without
// holding the floating-point environment where it has no fraction.
#include "convert/short_number.hpp"

#include <gtest/gtest.h>
#include <numerant/convert.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arithmetic/extended.hpp"
#include "arithmetic/float_environment.hpp"
#include "arithmetic/hardware/hardware_extended.hpp"
#include "convert/conversion.hpp"
#include "convert/digit_tables.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/random_numbers.hpp"

namespace numerant {
namespace {

struct Outcome {
  Status status = REFUSED;
  std::string digits;
  Verdict verdict;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.status == b.status && a.digits == b.digits && a.verdict.refusal == b.verdict.refusal &&
         a.verdict.surplus_radix_points == b.verdict.surplus_radix_points &&
         a.verdict.radix_points == b.verdict.radix_points &&
         a.verdict.position == b.verdict.position && a.verdict.character == b.verdict.character &&
         a.verdict.length == b.verdict.length;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "status " << o.status << " \"" << o.digits << "\" refusal "
             << static_cast<int>(o.verdict.refusal);
}

template <arithmetic::ExtendedArithmetic Arithmetic, bool IN_FULL>
Outcome convert_by(Base input, Base output, std::string_view text) {
  char to[MAX_RESULT_LENGTH];
  std::size_t length = 0;
  Outcome o;
  o.status = arithmetic::in_float_environment([&] {
    if constexpr (IN_FULL) {
      return convert::write_number_in_full<Arithmetic>(input, output, text, to, length, o.verdict);
    } else {
      return convert::write_number_with<Arithmetic>(input, output, text, to, length, o.verdict);
    }
  });
  if (o.status == CONVERTED) o.digits.assign(to, length);
  return o;
}

// The C entry, in the outcome's terms (its verdict's engine fields).
Outcome convert_by_c(Base input, Base output, std::string_view text) {
  char result[NUMERANT_RESULT_CAPACITY];
  numerant_verdict c{};
  Outcome o;
  o.status = static_cast<Status>(
      numerant_convert(input, output, text.data(), text.size(), result, sizeof result, &c));
  if (o.status == CONVERTED) o.digits.assign(result, c.result_length);
  o.verdict.refusal = static_cast<Refusal>(c.refusal);
  o.verdict.surplus_radix_points = c.surplus_radix_points;
  o.verdict.radix_points = c.radix_points;
  o.verdict.position = c.position;
  o.verdict.character = static_cast<char>(c.character);
  o.verdict.length = c.length;
  return o;
}

// The one pass against the whole way, for one text and pair of bases: the
// whole way in the programs' arithmetic, the one pass in the arithmetic
// for calls and through the C entry.
void expect_same(Base input, Base output, std::string_view text) {
  using arithmetic::Extended;
  using arithmetic::ExtendedForCalls;
  const Outcome full = convert_by<Extended, true>(input, output, text);
  // (The arithmetic for calls agrees with the programs' over the whole way
  // in the backends' own tests; the runs take the whole way.)
  ASSERT_EQ((convert_by<ExtendedForCalls, false>(input, output, text)), full)
      << input << " " << output << " \"" << text << "\"";
  ASSERT_EQ(convert_by_c(input, output, text), full)
      << input << " " << output << " \"" << text << "\" (C)";
}

// Every digit of the base, the largest in lower case too, both signs, the
// radix point, and the first symbol that is no digit of it.
std::string alphabet_of(Base base) {
  std::string symbols(convert::DIGIT_SYMBOLS, static_cast<std::size_t>(base));
  if (base > 10) symbols += static_cast<char>(symbols.back() - 'A' + 'a');
  symbols += "+-.";
  symbols += base < MAX_BASE ? convert::DIGIT_SYMBOLS[base] : '_';
  return symbols;
}

// Every text of up to three characters of an input base's alphabet, to
// every output base (where the differential tests run on fewer cases, under
// an emulator, and under the sanitizers, whose every access is checked,
// each text to every k-th output base in turn). One test an input base, so
// that they run side by side.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SHORT_TEXTS_PERCENT = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int SHORT_TEXTS_PERCENT = 20;
#else
constexpr int SHORT_TEXTS_PERCENT = NUMERANT_DIFFERENTIAL_PERCENT;
#endif
#else
constexpr int SHORT_TEXTS_PERCENT = NUMERANT_DIFFERENTIAL_PERCENT;
#endif
class EveryShortText : public ::testing::TestWithParam<int> {};

TEST_P(EveryShortText, ToEveryOutputBase) {
  const auto input = static_cast<Base>(GetParam());
  const std::string symbols = alphabet_of(input);
  std::vector<std::string> texts{""};
  for (char a : symbols) {
    texts.emplace_back(1, a);
    for (char b : symbols) {
      texts.push_back({a, b});
      for (char c : symbols) texts.push_back({a, b, c});
    }
  }
  const std::size_t stride =
      SHORT_TEXTS_PERCENT >= 100 ? 1 : static_cast<std::size_t>(100 / SHORT_TEXTS_PERCENT);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (Base output = MIN_BASE; output <= MAX_BASE; ++output) {
      if ((i + static_cast<std::size_t>(output)) % stride != 0) continue;
      expect_same(input, output, texts[i]);
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShortNumber, EveryShortText, ::testing::Range(2, 37),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "FromBase" + std::to_string(param.param);
                         });

// Where the one pass hands over: as many integer digits as 2^53 - 1 has
// or one more (with leading zeros, too), 2^64 + 1 (which a word read digit
// by digit holds as 1), the value just below 2^53 or at it, with signs and
// fractions, and texts it refuses.
TEST(ShortNumber, WhereItHandsOverToTheWholeWay) {
  const std::uint64_t limit = arithmetic::binary64::EXACT_INTEGER_LIMIT;
  for (Base input = MIN_BASE; input <= MAX_BASE; ++input) {
    char end_room[80];
    char* const end = end_room + sizeof end_room;
    std::vector<std::string> integers;
    for (std::uint64_t value : {limit - 1, limit, limit + 1}) {
      integers.emplace_back(
          convert::DIGIT_WRITERS[static_cast<std::size_t>(input - MIN_BASE)](end, value), end);
    }
    {
      std::uint32_t limbs[3] = {1, 0, 1};  // base 2^32, the most significant first
      std::string digits;
      while (limbs[0] != 0 || limbs[1] != 0 || limbs[2] != 0) {
        std::uint64_t remainder = 0;
        for (std::uint32_t& limb : limbs) {
          const std::uint64_t part = (remainder << 32) | limb;
          limb = static_cast<std::uint32_t>(part / static_cast<std::uint64_t>(input));
          remainder = part % static_cast<std::uint64_t>(input);
        }
        digits.insert(digits.begin(), convert::DIGIT_SYMBOLS[static_cast<std::size_t>(remainder)]);
      }
      integers.push_back(digits);
    }
    const char largest = convert::DIGIT_SYMBOLS[input - 1];
    const std::size_t most = convert::EXACT_INTEGER_DIGITS[static_cast<std::size_t>(input)];
    integers.emplace_back(most, largest);
    integers.emplace_back(most + 1, largest);
    integers.emplace_back(std::string(most - 1, '0') + "1");
    integers.emplace_back(std::string(most, '0') + "1");
    integers.emplace_back("0" + std::string(most, largest));
    for (const std::string& integer : integers) {
      for (const char* around : {"", "-", "+"}) {
        for (const char* fraction : {"", ".", ".1", ".0", "..1", ".1.", ".!"}) {
          const std::string text = around + integer + fraction;
          for (Base output : {Base{2}, Base{3}, Base{10}, Base{16}, Base{35}, Base{36}}) {
            expect_same(input, output, text);
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
  // The length check comes last, past the one pass's reach.
  for (std::size_t length : {MAX_NUMBER_LENGTH, MAX_NUMBER_LENGTH + 1}) {
    expect_same(10, 2, "1." + std::string(length - 2, '5'));
  }
  expect_same(1, 10, "1");
  expect_same(10, 37, "1");
}

// Random numbers of every kind, every base pair.
TEST(ShortNumber, RandomNumbersInEveryPairOfBases) {
  testing::RandomNumbers random(20270104);
  const int rounds = 1 + 40 * NUMERANT_DIFFERENTIAL_PERCENT / 100;
  for (int round = 0; round < rounds; ++round) {
    for (Base input = MIN_BASE; input <= MAX_BASE; ++input) {
      for (Base output = MIN_BASE; output <= MAX_BASE; ++output) {
        std::string text = random.next(input);
        // Mostly short ones, where the one pass takes them.
        if (random.below(4) != 0) text.resize(1 + random.below_size(16));
        expect_same(input, output, text);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The decimal writer's count of digits at every power of ten, and its
// digits, against the general writer's.
// The table of every fraction's first term against each backend's own
// term of the model, for every base and digit, and the arithmetic for
// calls' step where it has one. (Where size counts, there is no table.)
#if !defined(__OPTIMIZE_SIZE__)
template <class Arithmetic>
class FirstFractionTerm : public ::testing::Test {};
TYPED_TEST_SUITE(FirstFractionTerm, testing::Backends);

TYPED_TEST(FirstFractionTerm, IsTheModelsTermForEveryBaseAndDigit) {
  using Arithmetic = TypeParam;
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    for (int digit = 0; digit < base; ++digit) {
      const double table = convert::FIRST_FRACTION_TERMS[static_cast<std::size_t>(base)]
                                                        [static_cast<std::size_t>(digit)];
      const double model = arithmetic::in_float_environment([&] {
        return (convert::table_power<Arithmetic>(base, -1) * Arithmetic::from_integer(digit) +
                Arithmetic::from_double(0.0))
            .to_double();
      });
      const double by_term = arithmetic::in_float_environment([&] {
        return convert::fraction_term<Arithmetic>(convert::table_power_bits(base, -1), digit, 0.0);
      });
      const double for_calls = arithmetic::in_float_environment([&] {
        return convert::fraction_term<arithmetic::ExtendedForCalls>(
            convert::table_power_bits(base, -1), digit, 0.0);
      });
      ASSERT_EQ(testing::hex(table), testing::hex(model)) << base << " " << digit;
      ASSERT_EQ(testing::hex(table), testing::hex(by_term)) << base << " " << digit;
      ASSERT_EQ(testing::hex(table), testing::hex(for_calls)) << base << " " << digit;
    }
  }
}
#endif

// (Where size counts the one pass is the C entry's alone, and base 10 is
// written as every base is.)
#if NUMERANT_ROOM_FOR_SPEED
TEST(ShortNumber, DecimalDigitsAtEveryPowerOfTen) {
  std::vector<std::uint64_t> values{0, 1, 9, 10, 99, 100, UINT64_MAX};
  for (std::uint64_t power = 10; power <= UINT64_MAX / 10; power *= 10) {
    values.insert(values.end(), {power - 1, power, power + 1});
  }
  testing::RandomNumbers random(1233);
  for (int i = 0; i < 10000; ++i) values.push_back(random.below(UINT64_MAX) >> random.below(64));
  for (std::uint64_t value : values) {
    char room[32];
    char* const end = room + sizeof room;
    const std::string expected(convert::reversed_digits<10>(end, value), end);
    char written[32];
    const std::string got(written, convert::write_decimal_digits(written, value));
    ASSERT_EQ(got, expected) << value;
  }
}
#endif

}  // namespace
}  // namespace numerant
