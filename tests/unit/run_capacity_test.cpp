// numerant_run_capacity gives exactly what numerant_run writes on each
// stream, on every kind of command line, and its counts never wrap: past
// what a size_t holds they stay at SIZE_MAX, on every CPU (the unit tests
// run with a 32-bit size_t too, on i686 and armhf).
#include "cli/run_capacity.hpp"

#include <gtest/gtest.h>
#include <numerant/run.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace numerant::cli {
namespace {

constexpr std::size_t ALL = SIZE_MAX;

// Each command line run into buffers far larger than it needs, and its
// lengths set against the capacity.
TEST(RunCapacity, IsExactlyWhatTheRunWrites) {
  std::mt19937_64 engine(53);
  // A random count below n, as a size (32 bits on some CPUs).
  const auto below = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-+@ ";
  std::vector<char> output(1 << 20);
  std::vector<char> error(1 << 20);
  for (int line = 0; line < 300; ++line) {
    std::vector<std::string> texts = {"numerant-" + std::to_string(below(1000)),
                                      std::to_string(static_cast<int>(below(40)) - 2),
                                      std::to_string(below(38))};
    const std::size_t count = below(12);
    for (std::size_t i = 0; i < count; ++i) {
      std::string text;
      const std::size_t length = below(4) == 0 ? below(400) : below(30);
      for (std::size_t c = 0; c < length; ++c) text += digits[below(digits.size())];
      texts.push_back(text);
    }
    const std::size_t kept = line % 50 == 0 ? below(3) : texts.size();  // the help, too
    std::vector<const char*> arguments;
    for (std::size_t i = 0; i < kept; ++i) arguments.push_back(texts[i].c_str());
    const int argument_count = static_cast<int>(arguments.size());
    std::size_t output_capacity = 0;
    std::size_t error_capacity = 0;
    numerant_run_capacity(argument_count, arguments.data(), &output_capacity, &error_capacity);
    std::size_t output_length = 0;
    std::size_t error_length = 0;
    numerant_run(argument_count, arguments.data(), output.data(), output.size(), &output_length,
                 error.data(), error.size(), &error_length);
    ASSERT_EQ(output_capacity, output_length) << line;
    ASSERT_EQ(error_capacity, error_length) << line;
    // In buffers of exactly that size, the same bytes and status.
    std::vector<char> exact_output(output_capacity);
    std::vector<char> exact_error(error_capacity);
    std::size_t again_output = 0;
    std::size_t again_error = 0;
    const int status =
        numerant_run(argument_count, arguments.data(), exact_output.data(), exact_output.size(),
                     &again_output, exact_error.data(), exact_error.size(), &again_error);
    EXPECT_EQ(again_output, output_length);
    EXPECT_EQ(again_error, error_length);
    EXPECT_EQ(status, numerant_run(argument_count, arguments.data(), output.data(), output.size(),
                                   &output_length, error.data(), error.size(), &error_length));
    EXPECT_EQ(std::string(exact_output.begin(), exact_output.end()),
              std::string(output.data(), output_length));
  }
}

// Memory in proportion to the output: an 81-character number that writes
// one line of 151 bytes and nothing on standard error asks for just that.
TEST(RunCapacity, AskedForWhatTheNumberWrites) {
  const std::string number = "+" + std::string(80, 'Z');
  const char* arguments[] = {"numerant", "36", "10", number.c_str()};
  std::size_t output = 0;
  std::size_t error = 0;
  numerant_run_capacity(4, arguments, &output, &error);
  EXPECT_EQ(error, 0U);
  EXPECT_EQ(output, std::string("(36) : ").size() + number.size() +
                        std::string(" -> (10) : ").size() + 125 + 1);
}

// The counts saturate: parts whose lengths pass SIZE_MAX together (never
// read: the count keeps nothing) leave it at SIZE_MAX.
TEST(RunCapacity, SaturatesInsteadOfWrapping) {
  static const char byte = 'x';
  const std::string_view half(&byte, ALL / 2 + 1);
  ByteCount count;
  count.add({half});
  EXPECT_EQ(count.total, ALL / 2 + 1);
  count.add({half, half});
  EXPECT_EQ(count.total, ALL);
  count.add({std::string_view(&byte, 1)});
  EXPECT_EQ(count.total, ALL);
  EXPECT_EQ(saturated_sum(ALL - 1, 1), ALL);
  EXPECT_EQ(saturated_sum(ALL - 1, 2), ALL);
  EXPECT_EQ(saturated_sum(3, 4), 7U);
}

}  // namespace
}  // namespace numerant::cli
