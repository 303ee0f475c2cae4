// The x87 through its own instructions (CoprocessorExtended, the DOS
// programs' way to a coprocessor) against the same unit through long
// double (HardwareExtended): every operation, conversion and store on many
// random operands, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "arithmetic/coprocessor/coprocessor_extended.hpp"
#include "arithmetic/hardware/hardware_extended.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/random_extended.hpp"
#include "tests/support/scale.hpp"

namespace numerant {
namespace {

using namespace arithmetic;

#if NUMERANT_HAS_COPROCESSOR_INSTRUCTIONS && NUMERANT_LONG_DOUBLE_IS_X87

// Reduces either class to its sign-exponent word and significand. Comparing those tells -0 from +0
// and lets a NaN match itself, which == on floating values would not.
template <class Arithmetic>
ExtendedBits bits_of(Arithmetic x) {
  return {x.sign_exponent_bits(), x.significand_bits()};
}

TEST(Coprocessor, EveryOperationIsTheUnitsOwn) {
  testing::RandomExtended random(287);
  int failures = 0;
  // The cap is tested between pairs only. One pair can add five failures, four operations and one
  // store, so nine may become fourteen before the loop ends.
  for (int i = 0; i < testing::scaled(200000) && failures < 10; ++i) {
    const ExtendedBits a = random.next();
    const ExtendedBits b = random.next();
    const auto hardware = [](ExtendedBits x) { return HardwareExtended::from_bits(x); };
    const auto written = [](ExtendedBits x) { return CoprocessorExtended::from_bits(x); };
    // Both arrays hold sum, difference, product and quotient in that order, and the failure
    // message names the operation by this index, so 3 is a division.
    const ExtendedBits want[4] = {
        bits_of(hardware(a) + hardware(b)), bits_of(hardware(a) - hardware(b)),
        bits_of(hardware(a) * hardware(b)), bits_of(hardware(a) / hardware(b))};
    const ExtendedBits got[4] = {bits_of(written(a) + written(b)), bits_of(written(a) - written(b)),
                                 bits_of(written(a) * written(b)),
                                 bits_of(written(a) / written(b))};
    for (int op = 0; op < 4; ++op) {
      if (!(want[op] == got[op])) {
        ++failures;
        ADD_FAILURE() << "operation " << op << " on " << std::hex << a.sign_exponent << ":"
                      << a.significand << " and " << b.sign_exponent << ":" << b.significand;
      }
    }
    const double stored = written(a).to_double();
    const double expected = hardware(a).to_double();
    // Bits are compared so that a zero of the wrong sign fails. Only a NaN differs from itself, so
    // two NaNs pass here whatever their payloads.
    if (std::bit_cast<std::uint64_t>(stored) != std::bit_cast<std::uint64_t>(expected) &&
        !(stored != stored && expected != expected)) {
      ++failures;
      ADD_FAILURE() << "to_double of " << std::hex << a.sign_exponent << ":" << a.significand;
    }
  }
}

TEST(Coprocessor, LoadsAreTheUnitsOwn) {
  testing::RandomExtended random(8087);
  for (int i = 0; i < testing::scaled(100000); ++i) {
    // The random bits are taken as a double unchanged and no pattern is filtered out, so NaNs,
    // infinities and subnormals may be loaded too.
    const double x = std::bit_cast<double>(random.bits());
    // The cast keeps the low 32 bits of a second draw, so negative integers occur as well.
    const auto n = static_cast<std::int32_t>(random.bits());
    EXPECT_EQ(bits_of(CoprocessorExtended::from_double(x)),
              bits_of(HardwareExtended::from_double(x)))
        << testing::hex(x);
    EXPECT_EQ(bits_of(CoprocessorExtended::from_integer(n)),
              bits_of(HardwareExtended::from_integer(n)))
        << n;
  }
}

#else

// Keeps the test's name in builds without these instructions or an x87 long double, which then
// report a skip.
TEST(Coprocessor, EveryOperationIsTheUnitsOwn) {
  GTEST_SKIP() << "no x87 here";
}

#endif

}  // namespace
}  // namespace numerant
