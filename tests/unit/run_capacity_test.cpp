// numerant_run_capacity's bound grows with every number and never wraps:
// past what a size_t holds it stays at SIZE_MAX, on every CPU (the unit
// tests run with a 32-bit size_t too, on i686 and armhf).
#include "cli/run_capacity.hpp"

#include <gtest/gtest.h>
#include <numerant/run.h>

#include <cstdint>
#include <random>
#include <string>

namespace numerant::cli {
namespace {

constexpr std::size_t ALL = SIZE_MAX;

TEST(RunCapacity, GrowsByAtLeastEachNumberAndItsRadixPoints) {
  std::mt19937_64 random(53);
  RunCapacity capacity = run_capacity(12);
  EXPECT_GE(capacity.output, 24U);
  for (int i = 0; i < 10'000; ++i) {
    const std::size_t length = static_cast<std::size_t>(random() % 100'000);
    const RunCapacity before = capacity;
    add_number(capacity, length);
    EXPECT_GE(capacity.output, before.output + length);
    EXPECT_GE(capacity.error, before.error + 53 * length);
  }
}

// The case that wrapped on a 32-bit size_t: eight numbers of 10^7 digits
// need more than 4 GiB for standard error (a message each radix point).
TEST(RunCapacity, EightNumbersOfTenMillionDigits) {
  RunCapacity capacity = run_capacity(8);
  for (int i = 0; i < 8; ++i) add_number(capacity, 10'000'000);
  const std::uint64_t least = 8ULL * 54 * 10'000'000;
  if (least > ALL) {
    EXPECT_EQ(capacity.error, ALL);
  } else {
    EXPECT_GE(capacity.error, least);
  }
}

TEST(RunCapacity, SaturatesInsteadOfWrapping) {
  EXPECT_EQ(run_capacity(ALL / 2 + 1).output, ALL);
  EXPECT_EQ(run_capacity(ALL).output, ALL);
  RunCapacity capacity = run_capacity(0);
  add_number(capacity, ALL / 53 + 1);  // its radix points alone pass SIZE_MAX
  EXPECT_EQ(capacity.error, ALL);
  EXPECT_LT(capacity.output, ALL);
  add_number(capacity, ALL - 10);
  EXPECT_EQ(capacity.output, ALL);
  add_number(capacity, 1);  // stays there
  EXPECT_EQ(capacity.output, ALL);
  EXPECT_EQ(capacity.error, ALL);
}

// The C function is this bound over the arguments' lengths.
TEST(RunCapacity, IsWhatTheCFunctionGives) {
  const std::string number(1000, '.');
  const char* arguments[] = {"numerant-186", "10", "2", number.c_str(), "14.5"};
  std::size_t output = 0;
  std::size_t error = 0;
  numerant_run_capacity(5, arguments, &output, &error);
  RunCapacity capacity = run_capacity(12);
  add_number(capacity, 1000);
  add_number(capacity, 4);
  EXPECT_EQ(output, capacity.output);
  EXPECT_EQ(error, capacity.error);
}

}  // namespace
}  // namespace numerant::cli
