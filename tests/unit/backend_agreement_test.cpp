// The whole pipeline over the software arithmetic and over the x87 gives
// the same values and the same digits, on random numbers in every pair of
// bases; and the x87's arithmetic for calls (a fraction's terms and a short
// integer's sign by the software steps) those of the x87's own.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "convert/conversion.hpp"
#include "tests/support/backends.hpp"
#include "tests/support/random_numbers.hpp"
#include "tests/support/scale.hpp"

namespace numerant {

// The arithmetic under test, by its own names.
using namespace arithmetic;
namespace {

#if NUMERANT_LONG_DOUBLE_IS_X87

// Each text is converted three times and only the final texts are compared, with the plain x87
// result as the reference for the other two. The generator has a fixed seed and is shared by all
// pairs, so a run repeats exactly, but changing the loop bounds or the count per pair changes the
// texts that later pairs get.
TEST(BackendAgreement, EveryPairOfBases) {
  testing::RandomNumbers random(314159);
  // scaled never returns less than 1, so each pair keeps a case at a low percentage: at 5 percent,
  // 16 * 5 / 100 is 0 in integers and becomes 1.
  const int per_pair = testing::scaled(16);
  int failures = 0;
  for (Base input = MIN_BASE; input <= MAX_BASE; ++input) {
    for (Base output = MIN_BASE; output <= MAX_BASE; ++output) {
      // The limit keeps a broad disagreement from flooding the log. Once it is reached, the outer
      // loops run on without drawing or converting anything.
      for (int i = 0; i < per_pair && failures < 10; ++i) {
        const std::string text = random.next(input);
        ResultText hardware;
        ResultText soft;
        Verdict verdict;
        const Status hardware_status =
            convert::convert_number_with<HardwareExtended>(input, output, text, hardware, verdict);
        const Status soft_status =
            convert::convert_number_with<SoftExtended>(input, output, text, soft, verdict);
        ResultText call;
        const Status call_status = convert::convert_number_with<HardwareExtendedForCalls>(
            input, output, text, call, verdict);
        // The generator can produce a lone sign or a lone point, and those must be CONVERTED too.
        // A failed ASSERT ends the whole test, while a differing text below is only counted.
        ASSERT_EQ(hardware_status, CONVERTED) << text;
        ASSERT_EQ(soft_status, CONVERTED) << text;
        ASSERT_EQ(call_status, CONVERTED) << text;
        if (call.view() != hardware.view()) {
          ++failures;
          ADD_FAILURE() << "(" << input << ") " << text << " -> (" << output << "): x87 "
                        << hardware.view() << ", the x87's for calls " << call.view();
        }
        if (hardware.view() != soft.view()) {
          ++failures;
          ADD_FAILURE() << "(" << input << ") " << text << " -> (" << output << "): x87 "
                        << hardware.view() << ", software " << soft.view();
        }
      }
    }
  }
}

// Compares the doubles read from each half of a text, before output digits could hide a difference
// in the last bits.
TEST(BackendAgreement, ValuesBitForBit) {
  testing::RandomNumbers random(271828);
  for (int i = 0; i < testing::scaled(20000); ++i) {
    // below(35) gives 0 to 34, so the base is 2 to 36, the most the generator's 36 digit
    // characters can serve.
    const auto base = static_cast<Base>(2 + random.below(35));
    const std::string text = random.next(base);
    const std::size_t point = text.find('.');
    // Without a point, npos makes this the whole text. A sign stays with the integer: "-1.5" gives
    // "-1" and "5", and ".5" gives an empty integer.
    const std::string integer = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const double hardware_integer = convert::integer_value<HardwareExtended>(base, integer);
    const double soft_integer = convert::integer_value<SoftExtended>(base, integer);
    // Comparing bit patterns tells -0 from +0, which == on doubles would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(hardware_integer),
              std::bit_cast<std::uint64_t>(soft_integer))
        << "(" << base << ") " << integer << ": x87 " << testing::hex(hardware_integer)
        << ", software " << testing::hex(soft_integer);
    const double call_integer = convert::integer_value<HardwareExtendedForCalls>(base, integer);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(hardware_integer),
              std::bit_cast<std::uint64_t>(call_integer))
        << "(" << base << ") " << integer << ": x87 " << testing::hex(hardware_integer)
        << ", the x87's for calls " << testing::hex(call_integer);
    const double hardware_fraction = convert::fraction_value<HardwareExtended>(base, fraction);
    const double soft_fraction = convert::fraction_value<SoftExtended>(base, fraction);
    const double call_fraction = convert::fraction_value<HardwareExtendedForCalls>(base, fraction);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(hardware_fraction),
              std::bit_cast<std::uint64_t>(call_fraction))
        << "(" << base << ") ." << fraction << ": x87 " << testing::hex(hardware_fraction)
        << ", the x87's for calls " << testing::hex(call_fraction);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(hardware_fraction),
              std::bit_cast<std::uint64_t>(soft_fraction))
        << "(" << base << ") ." << fraction << ": x87 " << testing::hex(hardware_fraction)
        << ", software " << testing::hex(soft_fraction);
  }
}

TEST(BackendAgreement, PowersOfEveryBase) {
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    // In a text of 81 characters the leading digit of an integer weighs base^80, and the last of
    // 80 digits after a point base^-80.
    for (int k = -80; k <= 80; ++k) {
      const HardwareExtended hardware = convert::power<HardwareExtended>(base, k);
      const SoftExtended soft = convert::power<SoftExtended>(base, k);
      // Compared in the extended format, without rounding to double, so a difference in the lowest
      // significand bits shows. EXPECT lets the remaining powers run after a mismatch.
      EXPECT_EQ(soft.significand_bits(), hardware.significand_bits()) << base << "^" << k;
      EXPECT_EQ(soft.sign_exponent_bits(), hardware.sign_exponent_bits()) << base << "^" << k;
    }
  }
}

#else

// Said, not silently left out: here there is no x87 to agree with.
TEST(BackendAgreement, EveryPairOfBases) {
  // Only this one test exists in such a build, so a filter naming either of the other two matches
  // nothing here.
  GTEST_SKIP() << "long double here is not the x87 format: there is no hardware arithmetic for "
                  "the software one to agree with (the end-to-end tests compare the programs "
                  "with an x86-64 reference instead)";
}

#endif

}  // namespace
}  // namespace numerant
