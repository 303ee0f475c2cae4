// Each shortcut of the pipeline against the plain model it replaces, with
// every backend: on its boundary cases and on a large random sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "convert/conversion.hpp"
#include "convert/model_loops.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/scale.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

using testing::hex;

template <class Arithmetic>
class Shortcut : public ::testing::Test {};
TYPED_TEST_SUITE(Shortcut, testing::Backends);

constexpr double TWO_53 = static_cast<double>(arithmetic::binary64::EXACT_INTEGER_LIMIT);

// Fractions in [0, 1]: the boundaries, then random ones of every kind.
std::vector<double> fractions() {
  // A fraction text can read as a hair above 1, so those too.
  std::vector<double> values{0.0,
                             1.0,
                             1.0 + 0x1p-52,
                             1.0 + 0x1p-50,
                             0.5,
                             0x1p-1074,
                             0x1p-1022,
                             1.0 - 0x1p-53,
                             1.0 - 0x1p-52,
                             0.1,
                             1.0 / 3.0,
                             35.0 / 36.0,
                             std::nextafter(1.0 / 36.0, 0.0)};
  std::mt19937_64 random(53);
  for (int i = 0; i < testing::scaled(4000); ++i) {
    const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
    switch (i % 4) {
      case 0:  // uniform in [0, 1)
        values.push_back(std::bit_cast<double>(mantissa | 0x3FF0000000000000U) - 1.0);
        break;
      case 1:  // just below 1
        values.push_back(1.0 - static_cast<double>(random() % 64) * 0x1p-53);
        break;
      case 2:  // any binade down to the subnormals
        values.push_back(std::ldexp(1.0 + static_cast<double>(mantissa) * 0x1p-52,
                                    -1 - static_cast<int>(random() % 1075)));
        break;
      default:  // few bits: expansions that end
        values.push_back(static_cast<double>(random() % 4096) / 4096.0);
        break;
    }
  }
  return values;
}

TYPED_TEST(Shortcut, FractionDigitsInPlainDoubles) {
  int failures = 0;
  for (const double v : fractions()) {
    for (Base base = MIN_BASE; base <= MAX_BASE && failures < 10; ++base) {
      convert::FractionDigits fast;
      convert::FractionDigits model;
      convert::fraction_digits(fast, base, v);
      convert::fraction_digits_by_model<TypeParam>(model, base, v);
      if (fast.view() != model.view()) {
        ++failures;
        ADD_FAILURE() << hex(v) << " in base " << base << ": " << fast.view() << " vs model "
                      << model.view();
      }
    }
  }
}

// Integer values below 2^53, whole and with the nudge of a sign, the
// boundaries first.
std::vector<double> integer_values() {
  std::vector<double> values{
      0.0,        1.0,    TWO_53 - 1, TWO_53 - 2, TWO_53 / 2,       TWO_53 / 2 - 1,
      0x1p50 - 1, 0x1p50, 0x1p49 + 1, 1e15,       999999999999999.0};
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    for (double p = base; p < TWO_53; p *= base) {
      values.push_back(p);
      values.push_back(p - 1);
      values.push_back(p + 1);
      values.push_back(base * std::floor((TWO_53 - 1) / base) - 1);
    }
  }
  std::mt19937_64 random(50);
  for (int i = 0; i < testing::scaled(3000); ++i) {
    values.push_back(static_cast<double>(random() >> (11 + random() % 53)));
  }
  // With the nudge, as integer_value leaves a negative number: -N - 0.1.
  const std::size_t whole = values.size();
  for (std::size_t i = 0; i < whole; ++i) {
    const double nudged =
        (SoftExtended::from_double(-values[i]) - SoftExtended::from_double(0.1)).to_double();
    if (nudged > -TWO_53) values.push_back(nudged);
  }
  return values;
}

TYPED_TEST(Shortcut, IntegerDigitsBelow2To53) {
  int failures = 0;
  for (const double v : integer_values()) {
    for (Base base = MIN_BASE; base <= MAX_BASE && failures < 10; ++base) {
      convert::IntegerDigits fast;
      convert::IntegerDigits model;
      convert::integer_digits<TypeParam>(fast, base, v);
      convert::integer_digits_by_model<TypeParam>(model, base, v);
      if (fast.view() != model.view()) {
        ++failures;
        ADD_FAILURE() << hex(v) << " in base " << base << ": " << fast.view() << " vs model "
                      << model.view();
      }
    }
  }
}

// From 2^53 on, in the power-of-two bases: the bits of the double.
TYPED_TEST(Shortcut, IntegerDigitsInPowerOfTwoBasesFrom2To53) {
  std::vector<double> values{TWO_53,  TWO_53 + 2, 0x1p54 - 4, 0x1p63, 0x1p64, 0x1.fffffffffffffp418,
                             0x1p418, 0x1.8p100};
  std::mt19937_64 random(64);
  for (int i = 0; i < testing::scaled(3000); ++i) {
    const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
    values.push_back(std::ldexp(1.0 + static_cast<double>(mantissa) * 0x1p-52,
                                53 + static_cast<int>(random() % 366)));
  }
  int failures = 0;
  for (const double magnitude : values) {
    for (const double v : {magnitude, -magnitude}) {
      for (const Base base : {Base{2}, Base{4}, Base{8}, Base{16}, Base{32}}) {
        convert::IntegerDigits fast;
        convert::IntegerDigits model;
        convert::integer_digits<TypeParam>(fast, base, v);
        convert::integer_digits_by_model<TypeParam>(model, base, v);
        if (fast.view() != model.view() && failures++ < 10) {
          ADD_FAILURE() << hex(v) << " in base " << base << ": " << fast.view() << " vs model "
                        << model.view();
        }
      }
    }
  }
}

// Where a writer touched bytes outside the digits it returns, at `at` in a
// room whose every other byte is marked: "" when nowhere.
template <class Write>
std::string touched_outside(Write write) {
  constexpr std::size_t GUARD = 80;
  constexpr char MARK = '\x7f';  // no digit, sign or point
  std::vector<char> room(GUARD + MAX_RESULT_LENGTH + GUARD, MARK);
  char* const at = room.data() + GUARD;
  const char* const end = write(at);
  std::string outside;
  for (const char* p = room.data(); p < room.data() + room.size(); ++p) {
    if ((p < at || p >= end) && *p != MARK) outside += " " + std::to_string(p - end);
  }
  return outside.empty() ? outside : "bytes written from the end at" + outside;
}

// Every digit writer writes exactly the digits it returns, not a byte
// before or past them, in every base and on every value above.
TYPED_TEST(Shortcut, WritersStayInTheirRoom) {
  int failures = 0;
  const auto report = [&](const std::string& outside, double v, Base base, const char* writer) {
    if (!outside.empty() && failures++ < 10) {
      ADD_FAILURE() << writer << " of " << hex(v) << " in base " << base << ": " << outside;
    }
  };
  for (const double v : fractions()) {
    for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
      report(touched_outside([&](char* at) { return convert::write_fraction_digits(at, base, v); }),
             v, base, "fraction digits");
    }
  }
  std::vector<double> integers = integer_values();
  std::mt19937_64 random(8);
  for (int i = 0; i < testing::scaled(1000); ++i) {
    integers.push_back(std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52,
                                  static_cast<int>(random() % 420)));
  }
  for (const double magnitude : integers) {
    for (const double v : {magnitude, -magnitude}) {
      // The table writers' bases, and the others' two writers (exact digits
      // and the model's passes) in three.
      for (const Base base :
           {Base{2}, Base{3}, Base{4}, Base{8}, Base{10}, Base{16}, Base{32}, Base{36}}) {
        report(touched_outside(
                   [&](char* at) { return convert::write_integer_digits<TypeParam>(at, base, v); }),
               v, base, "integer digits");
      }
    }
  }
}

// Base 16's vector writer against the table's, byte for byte, on every
// count of digits and of zeros before them, random words: what each
// writes, where, and the end it returns.
TEST(HexDigits, VectorWritesWhatTheTableWrites) {
#if NUMERANT_BY_VECTOR
  std::mt19937_64 random(16);
  int failures = 0;
  for (int i = 0; i < testing::scaled(2000); ++i) {
    const std::uint64_t word = random();
    for (unsigned count = 1; count <= 16; ++count) {
      for (unsigned zeros = 0; zeros <= 16; ++zeros) {
        std::string by_table(48, '?');
        std::fill_n(by_table.data() + 16 - zeros, zeros, '0');
        std::string by_vector = by_table;
        const char* const table_end = convert::put_top_digits_by_table(
            by_table.data() + 16, convert::HEX_PAIRS, word, count, zeros);
        const char* const vector_end =
            convert::put_top_hex_digits(by_vector.data() + 16, word, count, zeros);
        if ((by_table != by_vector ||
             table_end - by_table.data() != vector_end - by_vector.data()) &&
            failures++ < 10) {
          ADD_FAILURE() << std::hex << word << std::dec << ", " << count << " digits after "
                        << zeros << " zeros: the table " << by_table << ", the vector "
                        << by_vector;
        }
      }
    }
  }
#else
  GTEST_SKIP() << "this build writes base 16 from the table alone (no SSE2, or built for size)";
#endif
}

// The software arithmetic's division step, and each backend's own, against one
// pass of the model's loop, on each backend, for every base and integers of
// every size the loop meets: below 2^53, around it and around base * 2^53,
// where the quotient's roundings decide, and up to 2^420.
TYPED_TEST(Shortcut, ModelDigitStepIsOnePassOfTheModel) {
  std::mt19937_64 random(420);
  std::vector<double> values{0.0,        1.0,    2.0,        35.0,   36.0,   37.0,
                             TWO_53 - 1, TWO_53, TWO_53 + 2, 0x1p63, 0x1p64, 0x1.fffffffffffffp418,
                             0x1p419};
  for (int i = 0; i < testing::scaled(200000); ++i) {
    const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
    const double top = 1.0 + static_cast<double>(mantissa) * 0x1p-52;
    switch (i % 3) {
      case 0:  // any size up to 2^420
        values.push_back(std::floor(std::ldexp(top, static_cast<int>(random() % 420))));
        break;
      case 1:  // from 2^53 to 2^59, where the quotient crosses 2^53
        values.push_back(std::ldexp(top, 53 + static_cast<int>(random() % 7)));
        break;
      default:  // below 2^53
        values.push_back(static_cast<double>(random() >> (11 + random() % 53)));
        break;
    }
  }
  int failures = 0;
  for (const double v : values) {
    for (Base base = MIN_BASE; base <= MAX_BASE && failures < 10; ++base) {
      const DivisionStep model = model_division_step<TypeParam>(v, base);
      // The software arithmetic's step, and the backend's own.
      for (const DivisionStep step :
           {SoftExtended::division_step(v, base), TypeParam::division_step(v, base)}) {
        if (std::bit_cast<std::uint64_t>(step.quotient) !=
                std::bit_cast<std::uint64_t>(model.quotient) ||
            std::bit_cast<std::uint64_t>(step.remainder) !=
                std::bit_cast<std::uint64_t>(model.remainder)) {
          ++failures;
          ADD_FAILURE() << hex(v) << " in base " << base << ": quotient " << hex(step.quotient)
                        << " remainder " << hex(step.remainder) << ", the model "
                        << hex(model.quotient) << " " << hex(model.remainder);
        }
      }
    }
  }
}

using soft::steps::Scaled;

#if NUMERANT_NATIVE_128
using soft::Native128;

// The general rounding, the tests' own, that the steps' roundings are held
// to: x * 2^exponent, x > 0, rounded to `bits` significant bits, nearest, ties
// to even; `above` says the exact value lies a little above x (below x + 1).
constexpr Scaled round_to_bits(Native128 x, int exponent, bool above, int bits) {
  const int length = 128 - (static_cast<std::uint64_t>(x >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(x >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(x)));
  if (length <= bits) return {static_cast<std::uint64_t>(x), exponent};
  const int drop = length - bits;
  Native128 kept = x >> drop;
  const Native128 rest = x & ((Native128{1} << drop) - 1);
  const Native128 half = Native128{1} << (drop - 1);
  if (rest > half || (rest == half && (above || (kept & 1U) != 0))) {
    ++kept;
    if (kept >> bits != 0) {  // carried into a new top bit: drop it again, exactly
      return {static_cast<std::uint64_t>(kept >> 1), exponent + drop + 1};
    }
  }
  return {static_cast<std::uint64_t>(kept), exponent + drop};
}

// The reference rounding on its own cases: ties to even, a value a little
// above a tie, a carry into a new top bit.
TEST(DigitStep, RoundsToNearestTiesToEven) {
  struct Case {
    Native128 x;
    bool above;
    int bits;
    std::uint64_t significand;
    int exponent;
  };
  const Case cases[] = {
      {0b1011, false, 3, 0b110, 1},  // a tie, odd: up
      {0b1001, false, 3, 0b100, 1},  // a tie, even: down
      {0b1001, true, 3, 0b101, 1},   // above the tie: up
      {0b1000, true, 3, 0b100, 1},   // below the half: down, whatever lies above
      {0b1111, false, 3, 0b100, 2},  // up, and the carry makes a new top bit
      {0b101, false, 3, 0b101, 0},   // already short enough
      {(Native128{1} << 65) - 1, false, 64, std::uint64_t{1} << 63, 2},
      {(Native128{1} << 64) | 0x800, false, 53, std::uint64_t{1} << 52, 12},
      {(Native128{1} << 64) | 0x1800, false, 53, (std::uint64_t{1} << 52) | 2, 12},
  };
  for (const Case& c : cases) {
    const Scaled r = round_to_bits(c.x, 0, c.above, c.bits);
    EXPECT_EQ(r.significand, c.significand) << static_cast<std::uint64_t>(c.x) << " to " << c.bits;
    EXPECT_EQ(r.exponent, c.exponent) << static_cast<std::uint64_t>(c.x) << " to " << c.bits;
  }
}

// The roundings of 65 to 127 bits to the extended format and of that to a
// double, in 64-bit pieces, against the general rounding done twice: random
// values of every length, and ones built on each tie.
TEST(DigitStep, TwoRoundingsAreTheGeneralRoundingTwice) {
  using soft::steps::round_to_double;
  using soft::steps::round_to_extended;
  std::mt19937_64 random(128);
  int failures = 0;
  for (int i = 0; i < testing::scaled(200000) && failures < 10; ++i) {
    std::uint64_t high = (random() >> (1 + random() % 63)) | 1U;  // 1 to 63 bits
    std::uint64_t low = random();
    const int s = std::countl_zero(high);
    switch (i % 4) {
      case 1:  // a tie at 64 bits: the dropped bits exactly one half
        low = (low & ~((std::uint64_t{1} << (64 - s)) - 1)) | (std::uint64_t{1} << (63 - s));
        break;
      case 2: {  // a tie at 53 bits of the 64 kept, nothing dropped below
        const Native128 x = (static_cast<Native128>(high) << 64) | low;
        const Native128 unit = Native128{1} << (64 - s + 11);  // the 53-bit grid
        const Native128 tie = (x & ~(unit - 1)) | (unit >> 1);
        high = static_cast<std::uint64_t>(tie >> 64);
        low = static_cast<std::uint64_t>(tie);
        break;
      }
      case 3:  // all ones below: carries through both roundings
        low = ~std::uint64_t{0};
        high = (std::uint64_t{1} << (64 - s)) - 1;
        break;
      default: break;
    }
    const Native128 x = (static_cast<Native128>(high) << 64) | low;
    const Scaled once = round_to_bits(x, 0, false, 64);
    const Scaled general = round_to_bits(once.significand, once.exponent, false, 53);
    const Scaled extended = round_to_extended(high, low, 0);
    const Scaled fast = soft::steps::scaled(round_to_double(extended));
    if (extended.significand != once.significand || extended.exponent != once.exponent ||
        fast.significand != general.significand || fast.exponent != general.exponent) {
      ++failures;
      ADD_FAILURE() << std::hex << high << " " << low << ": " << extended.significand << " "
                    << fast.significand << " " << std::dec << fast.exponent << ", twice "
                    << std::hex << once.significand << " " << general.significand << " " << std::dec
                    << general.exponent;
    }
  }
}

#endif

// One read step against one term of the model, on every backend: the
// integer reading's terms (base^k * d + c, c an integer) and the fraction
// reading's (base^-i * d + c, c the sum below 1 of the terms before), random
// ones of every size, sums far apart and close, and sums built on a tie at
// 64 bits and at 53.
TYPED_TEST(Shortcut, ModelReadStepIsOneTermOfTheModel) {
  using Arithmetic = TypeParam;
  std::mt19937_64 random(81);
  int failures = 0;
  int ties = 0;
  for (int i = 0; i < testing::scaled(800000) && failures < 10; ++i) {
    const bool fraction = i % 2 == 1;
    const auto base = static_cast<Base>(MIN_BASE + static_cast<int>(random() % 35));
    const auto exponents = static_cast<std::uint64_t>(convert::MAX_EXPONENT);
    const int k = fraction ? -1 - static_cast<int>(random() % exponents)
                           : static_cast<int>(random() % (exponents + 1));
    const int d = static_cast<int>(random() % static_cast<std::uint64_t>(base));
    const Arithmetic term = convert::table_power<Arithmetic>(base, k) * Arithmetic::from_integer(d);
    // The term's 64-bit unit, 2^unit: where a tie can be built.
    const int unit = static_cast<int>(term.sign_exponent_bits() & 0x7FFFU) - 16383 - 63;
    const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
    const double top = 1.0 + static_cast<double>(mantissa) * 0x1p-52;
    // Binary places of the sums drawn: up to about the power itself.
    const auto places = static_cast<std::uint64_t>(6 * (fraction ? -k : k) + 2);
    // A sum must be what the reading can meet: an integer, or below 1.
    const int lowest_unit = fraction ? -1100 : 0;
    double c = 0;
    switch (i / 2 % 6) {
      case 0:  // any sum up to about the power itself (below 1 for a fraction)
        c = fraction ? std::ldexp(top, -1 - static_cast<int>(random() % places))
                     : std::floor(std::ldexp(top, static_cast<int>(random() % places)));
        break;
      case 1:  // small
        c = fraction ? std::ldexp(static_cast<double>(random() % 1000), -10)
                     : static_cast<double>(random() % 1000);
        break;
      case 2:  // a tie at 64 bits: half the term's unit, times an odd number
        if (d > 0 && unit - 1 >= lowest_unit) {
          c = std::ldexp(static_cast<double>(2 * (random() % 4096) + 1), unit - 1);
        }
        break;
      case 3:  // a tie at 53 bits of the 64-bit sum
        if (d > 0 && unit >= lowest_unit) {
          const std::uint64_t low = term.significand_bits() & 0x7FFU;
          c = std::ldexp(static_cast<double>((0x400U - low) & 0x7FFU), unit);
        }
        break;
      case 4:  // far above the term, 50 to 70 places: where the term stops moving c
        c = std::ldexp(top, unit + 63 + 50 + static_cast<int>(random() % 21));
        if (!fraction) c = std::floor(c);
        break;
      default:  // just below a power of two (below 1 for a fraction), the sum carrying
        c = fraction ? 1.0 - std::ldexp(1.0, -1 - static_cast<int>(random() % 53))
                     : std::ldexp(1.0, static_cast<int>(random() % places)) - 1.0;
        break;
    }
    if (fraction && !(c < 1)) continue;
    const double model = (term + Arithmetic::from_double(c)).to_double();
    const double step = SoftExtended::term(convert::table_power_bits(base, k), d, c);
    if (i / 2 % 6 == 2 || i / 2 % 6 == 3) ties += c != 0;
    if (std::bit_cast<std::uint64_t>(step) != std::bit_cast<std::uint64_t>(model)) {
      ++failures;
      ADD_FAILURE() << "base " << base << " k " << k << " d " << d << " c " << hex(c) << ": "
                    << hex(step) << ", the model " << hex(model);
    }
  }
  EXPECT_GT(ties, testing::scaled(800000) / 10);
}

// The exact sum and its rounding to the extended format against the
// backend's own addition of the two values: any distance between them, and
// sums built on a tie at 64 bits that the lesser value's dropped bit
// decides (the read step's terms never meet one, but the sum is general).
// Its double too, by the general pass and by the shortcut for a double and
// a lesser value, on ties built in the shortcut's own few bits.
TYPED_TEST(Shortcut, ExactSumRoundedIsTheModelsSum) {
  using Arithmetic = TypeParam;
  // Last 11 bits at or next to a midpoint of the 53-bit grid, or all ones.
  constexpr std::uint64_t MIDPOINTS[] = {0x3FF, 0x400, 0x401, 0x7FF};
  std::mt19937_64 random(64);
  const auto extended = [](Scaled v) {  // v's significand has its top bit at 2^63
    return Arithmetic::from_bits(
        {static_cast<std::uint16_t>(v.exponent + 63 + 16383), v.significand});
  };
  int failures = 0;
  for (int i = 0; i < testing::scaled(400000) && failures < 10; ++i) {
    Scaled a{random() | (std::uint64_t{1} << 63), static_cast<int>(random() % 400) - 200};
    Scaled b{random() | (std::uint64_t{1} << 63), 0};
    switch (i % 5) {
      case 0: b.exponent = a.exponent + static_cast<int>(random() % 301) - 150; break;
      case 1:
        b.exponent = a.exponent + static_cast<int>(random() % 301) - 150;
        b.significand &= ~((std::uint64_t{1} << 11) - 1);  // a double's 53 bits
        break;
      case 2:
        // Lesser by 64 places, 2^63 + r: half a unit of the sum's 64 bits
        // above the 128 that add keeps, and its last bit r, which add drops,
        // deciding the tie when set.
        b = {(std::uint64_t{1} << 63) | (random() & 1U), a.exponent - 64};
        break;
      case 3: {
        // The greater's last 11 bits at or next to a midpoint of the 53-bit
        // grid, or all its bits ones, and the lesser just below it: the
        // 64-bit rounding decides the 53-bit one, and may carry.
        a.significand = (a.significand & ~std::uint64_t{0x7FF}) | MIDPOINTS[random() % 4];
        if (random() % 4 == 0) a.significand = ~std::uint64_t{0};
        b.exponent = a.exponent - 64 - static_cast<int>(random() % 3);
        break;
      }
      default: {
        // A double and a lesser value 1 to 63 places below it, as a
        // fraction's terms come: the lesser's bits below the double's
        // 64-bit unit at a tie, its 11 bits above them at or next to a
        // midpoint of the 53-bit grid, the double all ones (a carry).
        const int distance = 1 + static_cast<int>(random() % 63);
        a.significand &= ~std::uint64_t{0x7FF};
        if (random() % 4 == 0) a.significand = ~std::uint64_t{0x7FF};
        b.exponent = a.exponent - distance;
        if (random() % 2 == 0) {
          b.significand = (b.significand & (~std::uint64_t{0} << distance)) |
                          (std::uint64_t{1} << (distance - 1));
        }
        if (distance <= 52 && random() % 2 == 0) {
          b.significand = (b.significand & ~(std::uint64_t{0x7FF} << distance)) |
                          (MIDPOINTS[random() % 4] << distance);
        }
        break;
      }
    }
    // The exact sum, rounded to 64 bits by the general rounding.
    const soft::steps::ExactSum exact = soft::steps::exact_sum(a, b);
    const soft::Rounded rounded =
        soft::round<soft::EXTENDED_FORMAT>(exact.exponent + 63, exact.high, exact.low);
    const Scaled sum{rounded.significand, rounded.exponent - 63};
    const Arithmetic model = extended(a) + extended(b);
    if (sum.significand != model.significand_bits() ||
        sum.exponent + 63 + 16383 != model.sign_exponent_bits()) {
      ++failures;
      ADD_FAILURE() << std::hex << a.significand << " " << std::dec << a.exponent << " + "
                    << std::hex << b.significand << " " << std::dec << b.exponent << ": "
                    << std::hex << sum.significand << ", the model " << model.significand_bits();
    }
    // And the sum's double, its two roundings taken in one pass.
    const double sum_double = soft::steps::round_sum_to_double(a, b);
    if (std::bit_cast<std::uint64_t>(sum_double) !=
        std::bit_cast<std::uint64_t>(model.to_double())) {
      ++failures;
      ADD_FAILURE() << std::hex << a.significand << " " << std::dec << a.exponent << " + "
                    << std::hex << b.significand << " " << std::dec << b.exponent << ": "
                    << hex(sum_double) << ", the model " << hex(model.to_double());
    }
    // And by the shortcut for a double and another value, where either is
    // a double.
    for (const auto& [c, t] : {std::pair{a, b}, std::pair{b, a}}) {
      if ((c.significand & 0x7FF) != 0) continue;
      const double c_double = std::ldexp(static_cast<double>(c.significand >> 11), c.exponent + 11);
      const double shortcut =
          soft::steps::sum_below_to_double(std::bit_cast<std::uint64_t>(c_double), t);
      if (std::bit_cast<std::uint64_t>(shortcut) !=
          std::bit_cast<std::uint64_t>(model.to_double())) {
        ++failures;
        ADD_FAILURE() << hex(c_double) << " + " << std::hex << t.significand << " " << std::dec
                      << t.exponent << ": " << hex(shortcut) << ", the model "
                      << hex(model.to_double());
      }
    }
  }
}

// The sign's step against the model's, on every backend: -c - 0.1 for an
// integer part's value c, zero, every integer up to 2^12, random ones of
// every size to 2^400 (those past 2^53 the doubles' own), and those next to
// each power of two, where the sum's roundings carry.
TYPED_TEST(Shortcut, SignStepIsTheModelsSign) {
  using Arithmetic = TypeParam;
  std::vector<double> values;
  for (int n = 0; n <= 4096; ++n) values.push_back(n);
  for (int e = 1; e <= 400; ++e) {
    const double power = std::ldexp(1.0, e);
    for (const double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 2 * power)}) {
      values.push_back(v >= TWO_53 ? v : std::floor(v));
    }
    if (e < 53) values.push_back(power - 1);
  }
  std::mt19937_64 random(84);
  for (int i = 0; i < testing::scaled(200000); ++i) {
    const double top =
        1.0 + static_cast<double>(random() & ((std::uint64_t{1} << 52) - 1)) * 0x1p-52;
    const double v = std::ldexp(top, static_cast<int>(random() % 401));
    values.push_back(v >= TWO_53 ? v : std::floor(v));
  }
  int failures = 0;
  for (const double c : values) {
    const double model =
        (Arithmetic::from_double(-c) - Arithmetic::from_double(convert::SIGN_NUDGE)).to_double();
    const double step = soft::steps::negated_with_nudge(c, convert::SIGN_NUDGE);
    if (std::bit_cast<std::uint64_t>(step) != std::bit_cast<std::uint64_t>(model) &&
        ++failures <= 10) {
      ADD_FAILURE() << "c " << hex(c) << ": " << hex(step) << ", the model " << hex(model);
    }
  }
  EXPECT_EQ(failures, 0);
}

// Whole integer texts past 2^53, the model's loop against the loop of steps.
TYPED_TEST(Shortcut, IntegerValuesBySteps) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937_64 random(82);
  int failures = 0;
  for (int i = 0; i < testing::scaled(20000) && failures < 10; ++i) {
    const auto base = static_cast<Base>(MIN_BASE + static_cast<int>(random() % 35));
    std::string text = i % 3 == 0 ? "-" : (i % 3 == 1 ? "+" : "");
    const auto length = static_cast<std::size_t>(1 + random() % MAX_NUMBER_LENGTH) - text.size();
    for (std::size_t p = 0; p < length; ++p) {
      // Runs of zeros and of the largest digit now and then.
      const std::uint64_t pick = random() % 8;
      text += alphabet[pick == 0 ? 0
                       : pick == 1
                           ? static_cast<std::size_t>(base - 1)
                           : static_cast<std::size_t>(random() % static_cast<std::uint64_t>(base))];
    }
    const double steps =
        convert::integer_value_by_terms<SoftExtended>(text, [base](int k, int d, double c) {
          return SoftExtended::term(convert::table_power_bits(base, k), d, c);
        });
    const double model = convert::integer_value_by_model<TypeParam>(base, text);
    if (std::bit_cast<std::uint64_t>(steps) != std::bit_cast<std::uint64_t>(model)) {
      ++failures;
      ADD_FAILURE() << text << " in base " << base << ": " << hex(steps) << ", the model "
                    << hex(model);
    }
  }
}

// Fraction texts read by the steps, which stop once the rest cannot move
// the sum, against the model's loop over every digit: long texts, with runs
// of zeros (a late first digit puts the stop deep) and of the largest digit
// (the most the rest can add).
TYPED_TEST(Shortcut, FractionValuesStopWhereTheRestCannotMoveThem) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937_64 random(83);
  int failures = 0;
  int settled = 0;  // texts whose last digit no longer moves the model's sum
  for (int i = 0; i < testing::scaled(20000) && failures < 10; ++i) {
    const auto base = static_cast<Base>(MIN_BASE + static_cast<int>(random() % 35));
    const auto largest = alphabet[static_cast<std::size_t>(base - 1)];
    // As long as a fraction text can be (the number's length less the point).
    constexpr auto LONGEST = static_cast<std::uint64_t>(convert::MAX_EXPONENT);
    std::string text(random() % 4 == 0 ? static_cast<std::size_t>(random() % (LONGEST / 2)) : 0,
                     '0');
    const auto length = static_cast<std::size_t>(1 + random() % (LONGEST - text.size()));
    for (std::size_t p = 0; p < length; ++p) {
      const std::uint64_t pick = random() % 8;
      text += pick == 0 ? '0'
              : pick == 1
                  ? largest
                  : alphabet[static_cast<std::size_t>(random() % static_cast<std::uint64_t>(base))];
    }
    // Now and then the largest digit to the end, from a random place on.
    if (i % 5 == 0) {
      std::fill(text.begin() + static_cast<std::ptrdiff_t>(random() % text.size()), text.end(),
                largest);
    }
    const double steps = convert::fraction_value<TypeParam>(base, text);
    const double model = convert::fraction_value_by_model<TypeParam>(base, text);
    settled +=
        convert::fraction_value_by_model<TypeParam>(base, text.substr(0, text.size() - 1)) == model;
    if (std::bit_cast<std::uint64_t>(steps) != std::bit_cast<std::uint64_t>(model)) {
      ++failures;
      ADD_FAILURE() << "." << text << " in base " << base << ": " << hex(steps) << ", the model "
                    << hex(model);
    }
  }
  EXPECT_GT(settled, testing::scaled(20000) / 2);  // so most texts reach the stop
}

// And whole numbers, the model's loop against the loop of steps.
TYPED_TEST(Shortcut, IntegerDigitsByStepsFrom2To53) {
  std::mt19937_64 random(419);
  int failures = 0;
  for (int i = 0; i < testing::scaled(3000) && failures < 10; ++i) {
    const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
    const double v = std::ldexp(1.0 + static_cast<double>(mantissa) * 0x1p-52,
                                53 + static_cast<int>(random() % 367));
    const auto base = static_cast<Base>(MIN_BASE + static_cast<int>(random() % 35));
    convert::IntegerDigits steps;
    convert::IntegerDigits model;
    convert::integer_digits<SoftExtended>(steps, base, i % 2 == 0 ? v : -v);
    convert::integer_digits_by_model<TypeParam>(model, base, i % 2 == 0 ? v : -v);
    if (steps.view() != model.view()) {
      ++failures;
      ADD_FAILURE() << hex(v) << " in base " << base << ": " << steps.view() << " vs model "
                    << model.view();
    }
  }
}

TYPED_TEST(Shortcut, IntegerValuesAroundTheLimit) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937_64 random(36);
  int failures = 0;
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    // The number of digits 2^53 has in this base, give or take two.
    const int width = static_cast<int>(std::ceil(53.0 / std::log2(base)));
    for (int i = 0; i < testing::scaled(300) && failures < 10; ++i) {
      std::string text = i % 3 == 0 ? "-" : (i % 3 == 1 ? "+" : "");
      const int length = width - 2 + static_cast<int>(random() % 5);
      for (int d = 0; d < length; ++d) {
        const bool largest = random() % 4 == 0;
        text +=
            alphabet[largest
                         ? static_cast<std::size_t>(base - 1)
                         : static_cast<std::size_t>(random() % static_cast<std::uint64_t>(base))];
      }
      const double fast = convert::integer_value<TypeParam>(base, text);
      const double model = convert::integer_value_by_model<TypeParam>(base, text);
      if (std::bit_cast<std::uint64_t>(fast) != std::bit_cast<std::uint64_t>(model)) {
        ++failures;
        ADD_FAILURE() << "(" << base << ") " << text << ": " << hex(fast) << " vs model "
                      << hex(model);
      }
    }
  }
}

}  // namespace
}  // namespace numerant
