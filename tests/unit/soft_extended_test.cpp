// The software arithmetic: its own edge cases, its helpers, and every
// operation against the x87 itself on many random operands.
#include "arithmetic/soft/soft_extended.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "arithmetic/hardware/hardware_extended.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/random_extended.hpp"
#include "tests/support/scale.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

SoftExtended soft(ExtendedBits x) {
  return SoftExtended::from_bits(x);
}

// Both the expected and the actual encodings go through this text form, so a failed comparison
// prints readable hex and -0 stays distinct from +0. Four digits, a colon, sixteen digits and the
// terminator take 22 bytes, well within the buffer. The cast matches %llX on platforms where the
// 64-bit type is not unsigned long long.
std::string show(std::uint16_t sign_exponent, std::uint64_t significand) {
  char text[48];
  std::snprintf(text, sizeof text, "%04X:%016llX", sign_exponent,
                static_cast<unsigned long long>(significand));
  return text;
}
std::string show(SoftExtended x) {
  return show(x.sign_exponent_bits(), x.significand_bits());
}

enum class Operation { ADD, SUBTRACT, MULTIPLY, DIVIDE };
// Called only from the x87 comparison, so a build without that block would otherwise warn about an
// unused function.
[[maybe_unused]] const char* name(Operation op) {
  switch (op) {
    case Operation::ADD: return "+";
    case Operation::SUBTRACT: return "-";
    case Operation::MULTIPLY: return "*";
    case Operation::DIVIDE: return "/";
  }
  return "?";
}

// One template drives the software and the hardware type through the same operators, so both sides
// of a comparison are sure to perform the same operation on the same operand order.
template <class Arithmetic>
Arithmetic apply(Operation op, Arithmetic a, Arithmetic b) {
  switch (op) {
    case Operation::ADD: return a + b;
    case Operation::SUBTRACT: return a - b;
    case Operation::MULTIPLY: return a * b;
    case Operation::DIVIDE: return a / b;
  }
  // Reached only if op holds none of the four enumerators; it gives the function a value on every
  // path.
  return a;
}

// The extended format stores its leading bit explicitly, in bit 63. With exponent ONE, TOP alone
// is 1.0 and TOP | (TOP >> 1) is 1.5.
constexpr std::uint64_t TOP = std::uint64_t{1} << 63;
constexpr std::uint16_t ONE = 16383;  // the biased exponent of 1
// The sign sits above the 15 exponent bits, so it is combined by OR: NEG | ONE with TOP is -1.
constexpr std::uint16_t NEG = 0x8000;

// Operands and result are raw encodings, so the expected value is exact to the bit, including the
// sign of a zero.
struct EdgeCase {
  const char* what;
  Operation op;
  ExtendedBits a, b, expected;
};

// With exponent ONE the last place is worth 2^-63, so {ONE - 64, TOP} is exactly half of it: 1 +
// 2^-64 is a tie and stays 1, while an odd last bit rounds up to TOP | 2. Just below 1 the spacing
// halves, so there the tie is at 2^-65. Exponent field 0 has the same scale as field 1, which is
// why {1, TOP} halved is {0, TOP >> 1} and why the largest denormal plus {0, 1} becomes {1, TOP}
// with no shift.
const EdgeCase EDGE_CASES[] = {
    {"all ones rounds up into the next binade",
     Operation::ADD,
     {ONE, ~std::uint64_t{0}},
     {ONE - 64, TOP},
     {ONE + 1, TOP}},
    {"a tie rounds to even (down)", Operation::ADD, {ONE, TOP}, {ONE - 64, TOP}, {ONE, TOP}},
    {"a tie rounds to even (up)", Operation::ADD, {ONE, TOP | 1}, {ONE - 64, TOP}, {ONE, TOP | 2}},
    {"a bit just past the tie rounds up",
     Operation::ADD,
     {ONE, TOP},
     {ONE - 64, TOP | 1},
     {ONE, TOP | 1}},
    {"a far smaller addend leaves the value",
     Operation::ADD,
     {ONE, TOP},
     {ONE - 300, TOP},
     {ONE, TOP}},
    {"a far smaller subtrahend rounds back up",
     Operation::SUBTRACT,
     {ONE, TOP | 1},
     {ONE - 300, TOP},
     {ONE, TOP | 1}},
    {"subtracting half an ulp below 1 is a tie: to even",
     Operation::SUBTRACT,
     {ONE, TOP},
     {ONE - 65, TOP},
     {ONE, TOP}},
    {"a sticky bit: just over half an ulp below 1",
     Operation::SUBTRACT,
     {ONE, TOP},
     {ONE - 65, TOP | 1},
     {ONE - 1, ~std::uint64_t{0}}},
    {"subtraction to zero is +0",
     Operation::SUBTRACT,
     {ONE + 5, TOP | 12345},
     {ONE + 5, TOP | 12345},
     {0, 0}},
    {"negative subtraction to zero is +0", Operation::ADD, {NEG | ONE, TOP}, {ONE, TOP}, {0, 0}},
    {"-0 + -0 is -0", Operation::ADD, {NEG, 0}, {NEG, 0}, {NEG, 0}},
    {"cancellation leaves one bit",
     Operation::SUBTRACT,
     {ONE, TOP | 1},
     {ONE, TOP},
     {ONE - 63, TOP}},
    {"(1 + 2^-63)^2 rounds down",
     Operation::MULTIPLY,
     {ONE, TOP | 1},
     {ONE, TOP | 1},
     {ONE, TOP | 2}},
    {"1/3",
     Operation::DIVIDE,
     {ONE, TOP},
     {ONE + 1, TOP | (TOP >> 1)},
     {ONE - 2, 0xAAAAAAAAAAAAAAABU}},
    {"2/3",
     Operation::DIVIDE,
     {ONE + 1, TOP},
     {ONE + 1, TOP | (TOP >> 1)},
     {ONE - 1, 0xAAAAAAAAAAAAAAABU}},
    {"an exact quotient",
     Operation::DIVIDE,
     {ONE + 2, TOP | (TOP >> 1) | (TOP >> 2) | (TOP >> 3)},
     {ONE + 1, TOP | (TOP >> 1)},
     {ONE + 1, TOP | (TOP >> 2)}},
    {"overflow to infinity",
     Operation::MULTIPLY,
     {0x7FFE, ~std::uint64_t{0}},
     {ONE + 1, TOP},
     {0x7FFF, TOP}},
    {"overflow by rounding",
     Operation::ADD,
     {0x7FFE, ~std::uint64_t{0}},
     {0x7FFE - 64, TOP},
     {0x7FFF, TOP}},
    {"half the smallest normal is a denormal",
     Operation::DIVIDE,
     {1, TOP},
     {ONE + 1, TOP},
     {0, TOP >> 1}},
    {"half the smallest denormal ties to zero", Operation::DIVIDE, {0, 1}, {ONE + 1, TOP}, {0, 0}},
    {"three halves of it ties to two", Operation::MULTIPLY, {0, 3}, {ONE - 1, TOP}, {0, 2}},
    {"a denormal sum reaches the normal range",
     Operation::ADD,
     {0, ~std::uint64_t{0} >> 1},
     {0, 1},
     {1, TOP}},
    {"a product far below the range is zero", Operation::MULTIPLY, {1, TOP}, {1, TOP}, {0, 0}},
};

#if NUMERANT_LONG_DOUBLE_IS_X87
// An extended value in the x87 itself, and its encoding back.
HardwareExtended hardware(ExtendedBits x) {
  return HardwareExtended::from_bits(x);
}

ExtendedBits bits_of(HardwareExtended x) {
  return {x.sign_exponent_bits(), x.significand_bits()};
}

// The shift drops the explicit leading bit, so infinity, 7FFF with TOP, leaves zero and does not
// count. Any other bit set under the all-ones exponent makes it a NaN, whatever the sign.
bool is_not_a_number(ExtendedBits x) {
  return (x.sign_exponent & 0x7FFFU) == 0x7FFFU && (x.significand << 1) != 0;
}
#endif

TEST(SoftExtended, EdgeCases) {
  for (const EdgeCase& c : EDGE_CASES) {
    const SoftExtended got = apply(c.op, soft(c.a), soft(c.b));
    // Comparing encodings rather than values catches a wrong sign on zero, which a numeric
    // comparison would let through.
    EXPECT_EQ(show(got), show(c.expected.sign_exponent, c.expected.significand)) << c.what;
#if NUMERANT_LONG_DOUBLE_IS_X87
    // The table is the hardware's own answer too.
    const ExtendedBits r = bits_of(apply(c.op, hardware(c.a), hardware(c.b)));
    EXPECT_EQ(show(r.sign_exponent, r.significand),
              show(c.expected.sign_exponent, c.expected.significand))
        << "hardware: " << c.what;
#endif
  }
}

// A double keeps 53 of the 64 significant bits, so for normal results the low 11 are rounded away
// and 1U << 10 is exactly half a unit. TOP | (1U << 10) is 1 + 2^-53, a tie that goes to the even
// 1.0; with 3U << 10 the kept part is odd, so the tie goes up to 1 + 2^-51. Below 2^-1022 fewer
// bits survive, and 2^-1074 is the last step before zero.
TEST(SoftExtended, RoundingToDouble) {
  struct Case {
    const char* what;
    ExtendedBits value;
    double expected;
  };
  const Case cases[] = {
      {"exact", {ONE, TOP}, 1.0},
      {"a tie rounds to even", {ONE, TOP | (1U << 10)}, 1.0},
      {"a tie rounds to even (up)", {ONE, TOP | (3U << 10)}, 1.0 + 0x1p-51},
      {"past the tie", {ONE, TOP | (1U << 10) | 1}, 1.0 + 0x1p-52},
      {"all ones carry into the next binade", {ONE, ~std::uint64_t{0}}, 2.0},
      {"the largest double", {ONE + 1023, ~std::uint64_t{0x7FF}}, 0x1.fffffffffffffp1023},
      {"rounding up past the largest double", {ONE + 1023, ~std::uint64_t{0x3FF}}, __builtin_inf()},
      {"just below that stays finite",
       {ONE + 1023, ~std::uint64_t{0x3FF} - 1},
       0x1.fffffffffffffp1023},
      {"far above the range", {ONE + 5000, TOP}, __builtin_inf()},
      {"negative overflow", {NEG | (ONE + 1024), TOP}, -__builtin_inf()},
      {"the smallest subnormal", {ONE - 1074, TOP}, 0x1p-1074},
      {"half of it ties to zero", {ONE - 1075, TOP}, 0.0},
      {"just over half of it", {ONE - 1075, TOP | 1}, 0x1p-1074},
      {"three halves of it ties to two", {ONE - 1074, TOP | (TOP >> 1)}, 0x1p-1073},
      {"a subnormal rounds up to the smallest normal", {ONE - 1023, ~std::uint64_t{0}}, 0x1p-1022},
      {"negative subnormal", {NEG | (ONE - 1060), TOP | (TOP >> 1)}, -0x1.8p-1060},
      {"an extended denormal", {0, 12345}, 0.0},
      {"negative zero", {NEG, 0}, -0.0},
  };
  for (const Case& c : cases) {
    const double got = soft(c.value).to_double();
    // Bits are compared because -0.0 == 0.0 is true, and the negative zero case would then prove
    // nothing.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
        << c.what << ": " << testing::hex(got) << " expected " << testing::hex(c.expected);
  }
}

// The extended format has more significant bits and a wider exponent range than a double, so the
// trip there and back must return the same bits, subnormals and -0.0 included. The literal
// 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so the value tested is its rounded
// neighbour.
TEST(SoftExtended, FromDoubleIsExact) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -2.5,
                          0.1,
                          0x1p-1074,
                          0x1.8p-1070,
                          0x1p-1022,
                          0x1.fffffffffffffp1023,
                          9007199254740993.0,
                          1e-300};
  for (double x : cases) {
    const double back = SoftExtended::from_double(x).to_double();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x))
        << testing::hex(x);
  }
  // A round trip would miss two errors that cancel each other, so these check the encoding itself.
  // The smallest subnormal double is a normal extended value, with its leading bit moved up to
  // TOP.
  EXPECT_EQ(show(SoftExtended::from_double(0x1p-1074)), show(ONE - 1074, TOP));
  // 36 is 1.125 * 2^5, hence exponent ONE + 5 and the bits TOP | (TOP >> 3).
  EXPECT_EQ(show(SoftExtended::from_integer(-36)), show(NEG | (ONE + 5), TOP | (TOP >> 3)));
  // The most negative 32-bit integer has no positive counterpart in its type, so taking its
  // magnitude is an edge case. It is written as a subtraction because 2147483648 does not fit an
  // int.
  EXPECT_EQ(show(SoftExtended::from_integer(-2147483647 - 1)), show(NEG | (ONE + 31), TOP));
}

// a * b by another way than the helpers': schoolbook over 16-bit pieces,
// so that the product is checked where the compiler has no 128-bit integer
// too (32-bit x86, 32-bit ARM), and the helpers are not compared with
// themselves.
soft::Wide product_by_16_bit_pieces(std::uint64_t a, std::uint64_t b) {
  std::uint64_t columns[8] = {};  // each under 4 * 2^32: no overflow
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The product of pieces i and j has weight 2^(16 * (i + j)), so it belongs to that column.
      // Column 3 collects the most, four products; column 7 collects none and receives only
      // carries.
      columns[i + j] += ((a >> (16 * i)) & 0xFFFFU) * ((b >> (16 * j)) & 0xFFFFU);
    }
  }
  soft::Wide product{0, 0};
  std::uint64_t carry = 0;
  for (int k = 0; k < 8; ++k) {
    // Each column keeps its low 16 bits as one digit of the result and passes the rest up. For
    // 0xFFFF * 0xFFFF, column 0 is 0xFFFE0001: digit 0 is 0x0001, the carry 0xFFFE becomes digit
    // 1, and low ends as 0xFFFE0001. Nothing is carried out of column 7, since the product is
    // below 2^128.
    const std::uint64_t column = columns[k] + carry;
    const std::uint64_t piece = column & 0xFFFFU;
    carry = column >> 16;
    if (k < 4) {
      product.low |= piece << (16 * k);
    } else {
      product.high |= piece << (16 * (k - 4));
    }
  }
  return product;
}

TEST(WideInteger, PortableHelpersAgreeWithTheNativeOnes) {
  testing::RandomExtended random(7);
  for (int i = 0; i < testing::scaled(200000); ++i) {
    // The random shift varies the operands' lengths; plain 64-bit draws would almost never have a
    // zero upper half.
    const std::uint64_t a = random.bits() >> random.below(64);
    const std::uint64_t b = random.bits() >> random.below(64);
    const soft::Wide portable = soft::multiply_64x64_portable(a, b);
    const soft::Wide native = soft::multiply_64x64(a, b);
    const soft::Wide independent = product_by_16_bit_pieces(a, b);
    ASSERT_EQ(portable.high, independent.high) << a << " * " << b;
    ASSERT_EQ(portable.low, independent.low) << a << " * " << b;
    ASSERT_EQ(native.high, independent.high) << a << " * " << b;
    ASSERT_EQ(native.low, independent.low) << a << " * " << b;
    // A b that already fits 32 bits is used as it is. A longer one is shifted by a random count
    // first, and the cast then keeps the low 32 bits of what remains.
    const auto small = static_cast<std::uint32_t>(b >> 32 == 0 ? b : b >> random.below(64));
    const soft::Wide small_independent = product_by_16_bit_pieces(a, small);
    for (const soft::Wide by_small :
         {soft::multiply_64x32_portable(a, small), soft::multiply_64x32(a, small)}) {
      ASSERT_EQ(by_small.high, small_independent.high) << a << " * " << small;
      ASSERT_EQ(by_small.low, small_independent.low) << a << " * " << small;
    }
    // Setting the lowest bit keeps the divisor from being zero.
    const std::uint64_t divisor = b | 1;
    // The quotient fits 64 bits only if the high word is below the divisor; the remainder
    // guarantees that.
    const std::uint64_t high = a % divisor;
    const std::uint64_t low = random.bits();
    const soft::Division slow = soft::divide_128_by_64_portable(high, low, divisor);
    // Check the defining identity rather than another division.
    const soft::Wide back = soft::multiply_64x64(slow.quotient, divisor);
    // The sum may wrap past 2^64. It did exactly when it came out smaller than back.low, and the
    // check on the high word adds that carry.
    const std::uint64_t sum_low = back.low + slow.remainder;
    ASSERT_EQ(sum_low, low);
    ASSERT_EQ(back.high + (sum_low < back.low ? 1U : 0U), high);
    // Without this bound the identity would also accept a quotient that is too small with an
    // oversized remainder; together they admit one answer only.
    ASSERT_LT(slow.remainder, divisor);
    const soft::Division fast = soft::divide_128_by_64(high, low, divisor);
    ASSERT_EQ(fast.quotient, slow.quotient);
    ASSERT_EQ(fast.remainder, slow.remainder);
  }
}

// The shift ORs a 1 into the lowest bit whenever any set bit is shifted out, so later rounding can
// still tell an exact tie from one just passed. {1, 1} by 1 gives TOP and loses a 1, hence TOP |
// 1; {TOP | 1, 0} by 64 loses nothing and stays exact. From distance 128 on, a nonzero value
// leaves just 1 and zero stays zero.
TEST(WideInteger, ShiftRightJam) {
  struct Case {
    soft::Wide value;
    std::uint32_t distance;
    soft::Wide expected;
  };
  const Case cases[] = {
      {{1, 0}, 0, {1, 0}},     {{1, 0}, 1, {0, TOP}},   {{1, 1}, 1, {0, TOP | 1}},
      {{0, 3}, 1, {0, 1 | 1}}, {{1, 0}, 64, {0, 1}},    {{2, 1}, 65, {0, 1 | 1}},
      {{TOP, 0}, 127, {0, 1}}, {{TOP, 0}, 128, {0, 1}}, {{0, 1}, 1000, {0, 1}},
      {{0, 0}, 1000, {0, 0}},  {{TOP, 0}, 63, {1, 0}},  {{TOP | 1, 0}, 64, {0, TOP | 1}},
  };
  for (const Case& c : cases) {
    const soft::Wide got = soft::shift_right_jam(c.value, c.distance);
    EXPECT_EQ(got.high, c.expected.high) << c.distance;
    EXPECT_EQ(got.low, c.expected.low) << c.distance;
  }
}

#if NUMERANT_LONG_DOUBLE_IS_X87

constexpr int OPERANDS_PER_OPERATION = testing::scaled(1'000'000);

class AgainstTheX87 : public ::testing::TestWithParam<Operation> {};

TEST_P(AgainstTheX87, EveryResultAndItsDoubleAreTheSame) {
  const Operation op = GetParam();
  // A fixed seed makes a failure repeatable, and adding the operation gives each one its own seed.
  testing::RandomExtended random(20261222 + static_cast<unsigned>(op));
  int failures = 0;
  // The cap on failures keeps a broken operation from flooding the log.
  for (int i = 0; i < OPERANDS_PER_OPERATION && failures < 10; ++i) {
    const ExtendedBits a = random.next();
    ExtendedBits b = random.next();
    // About one division in three takes a small integer divisor from 2 to 36.
    if (op == Operation::DIVIDE && random.below(3) == 0) {
      // A quotient by a base, as the digit loop divides.
      b = bits_of(HardwareExtended::from_integer(static_cast<std::int32_t>(2 + random.below(35))));
    }
    const HardwareExtended expected = apply(op, hardware(a), hardware(b));
    const SoftExtended got = apply(op, soft(a), soft(b));
    const ExtendedBits want = bits_of(expected);
    // Two NaNs agree whatever their payloads. If only one side is a NaN, the encodings differ and
    // the comparison below reports it.
    const bool both_nan = is_not_a_number(want) && got.kind() == SoftExtended::Kind::NOT_A_NUMBER;
    if (!both_nan && show(got) != show(want.sign_exponent, want.significand)) {
      ++failures;
      ADD_FAILURE() << show(a.sign_exponent, a.significand) << " " << name(op) << " "
                    << show(b.sign_exponent, b.significand) << ": software " << show(got)
                    << ", x87 " << show(want.sign_exponent, want.significand);
      // Once the extended results differ, comparing their doubles would only report the same error
      // again.
      continue;
    }
    if (both_nan) continue;
    const double expected_double = expected.to_double();
    const double got_double = got.to_double();
    if (std::bit_cast<std::uint64_t>(expected_double) != std::bit_cast<std::uint64_t>(got_double)) {
      ++failures;
      ADD_FAILURE() << "to double of " << show(got) << ": software " << testing::hex(got_double)
                    << ", x87 " << testing::hex(expected_double);
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the symbols from
// name() cannot serve here.
std::string operation_name(const ::testing::TestParamInfo<Operation>& operation) {
  switch (operation.param) {
    case Operation::ADD: return "Add";
    case Operation::SUBTRACT: return "Subtract";
    case Operation::MULTIPLY: return "Multiply";
    case Operation::DIVIDE: return "Divide";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(SoftExtended, AgainstTheX87,
                         ::testing::Values(Operation::ADD, Operation::SUBTRACT, Operation::MULTIPLY,
                                           Operation::DIVIDE),
                         operation_name);

TEST(SoftExtended, FromDoubleAgreesWithTheX87OnRandomDoubles) {
  testing::RandomExtended random(99);
  for (int i = 0; i < testing::scaled(100000); ++i) {
    double x = std::bit_cast<double>(random.bits());
    // Only a NaN differs from itself; random bits produce some, and they are left out of this
    // comparison.
    if (x != x) continue;
    const ExtendedBits want = bits_of(HardwareExtended::from_double(x));
    ASSERT_EQ(show(SoftExtended::from_double(x)), show(want.sign_exponent, want.significand))
        << testing::hex(x);
  }
}

#endif

// The same operations on a double's grid (SoftDouble: the double
// arithmetic of a machine with no floating point) against this machine's
// own doubles, on operands of every kind: any bits, nearby exponents where
// sums round, and small ones whose results fall among the subnormals.
TEST(SoftDouble, EveryResultIsTheMachinesDouble) {
  // With any other value the compiler may evaluate a + b in a wider format, so the reference would
  // not be a double rounded once.
  if (FLT_EVAL_METHOD != 0) {
    GTEST_SKIP() << "this build's doubles are the x87's, each rounded twice";
  }
  testing::RandomExtended random(53);
  const auto operand = [&random](int kind) {
    // Sign and fraction are drawn before the switch, though kind 0 ignores them and takes 64 fresh
    // bits as they come, infinities and NaNs included.
    const std::uint64_t sign = random.below(4) == 0 ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t fraction = random.bits() & binary64::FRACTION_MASK;
    std::uint64_t exponent = 0;
    switch (kind) {
      case 0: return std::bit_cast<double>(random.bits());
      // Biased exponents 983 to 1062 often lie within 53 of each other, so the smaller operand of
      // a sum is partly shifted out and rounding matters.
      case 1: exponent = 1023 - 40 + random.below(80); break;  // around 1
      // Fields 1 to 60 are still normal numbers, but field 5 is 2^-1018, and multiplying by 2^-10
      // already lands among the subnormals.
      default: exponent = 1 + random.below(60); break;         // near the subnormals
    }
    return std::bit_cast<double>(sign | (exponent << binary64::FRACTION_BITS) | fraction);
  };
  // NaNs match each other whatever their bits; everything else must match exactly, including the
  // sign of zero.
  const auto same = [](double want, double got) {
    return (want != want && got != got) ||
           std::bit_cast<std::uint64_t>(want) == std::bit_cast<std::uint64_t>(got);
  };
  int failures = 0;
  for (int i = 0; i < testing::scaled(200000) && failures < 10; ++i) {
    const int kind = static_cast<int>(random.below(3));
    const double a = operand(kind);
    // A quotient or product of two small operands underflows: pair a
    // small one with one around 1.
    const double b = operand(kind == 2 ? static_cast<int>(1 + random.below(2)) : kind);
    const SoftDouble x = SoftDouble::from_double(a);
    const SoftDouble y = SoftDouble::from_double(b);
    // Each row holds the machine's result first and the software's second. The row number is what
    // a failure prints as the operation: 0 adds, 1 subtracts, 2 multiplies, 3 divides.
    const double results[4][2] = {{a + b, (x + y).to_double()},
                                  {a - b, (x - y).to_double()},
                                  {a * b, (x * y).to_double()},
                                  {a / b, (x / y).to_double()}};
    for (int op = 0; op < 4; ++op) {
      if (!same(results[op][0], results[op][1])) {
        ++failures;
        ADD_FAILURE() << "operation " << op << " of " << testing::hex(a) << " and "
                      << testing::hex(b) << ": " << testing::hex(results[op][1]) << ", not "
                      << testing::hex(results[op][0]);
      }
    }
  }
}

}  // namespace
}  // namespace numerant
