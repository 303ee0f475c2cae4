// The program as a C function (include/numerant/run.h): the front end's
// own run over two caller-owned buffers.
#include <numerant/run.h>

#include <cstdint>
#include <cstring>
#include <numerant/messages.hpp>

#include "arithmetic/float_environment.hpp"
#include "cli/front_end.hpp"
#include "cli/memory_streams.hpp"
#include "cli/run_capacity.hpp"

namespace numerant::cli {
namespace {

// Bounds of what one run writes, from the pieces the front end writes.
// Standard output: the help text (its fixed part, and the name twice), or
// per number "(-32768) : " + text + " -> (-32768) : " + result + "\n" at
// most. Standard error: per number every radix point's message and the
// longest own messages, then the error line with the text; once, the
// write-failure message.
constexpr std::size_t HELP_FIXED = 512;
constexpr std::size_t BASE_TEXT = 6;  // "-32768"
constexpr std::size_t OUTPUT_PER_NUMBER =
    4 + BASE_TEXT + 8 + BASE_TEXT + MAX_RESULT_LENGTH + 1;  // "() : ", " -> () : ", "\n"
constexpr std::size_t LONGEST_OWN_MESSAGES = message::BAD_DIGIT.size() +
                                             message::INVALID_DIGITS.size() +
                                             message::TOO_MANY_CHARACTERS.size();
constexpr std::size_t ERROR_PER_NUMBER = LONGEST_OWN_MESSAGES + ERROR_LINE.size() + 2;

constexpr std::size_t saturated_sum(std::size_t a, std::size_t b) {
  return b > SIZE_MAX - a ? SIZE_MAX : a + b;
}
constexpr std::size_t saturated_product(std::size_t a, std::size_t b) {
  return a != 0 && b > SIZE_MAX / a ? SIZE_MAX : a * b;
}

}  // namespace

RunCapacity run_capacity(std::size_t name_length) {
  return {saturated_sum(HELP_FIXED, saturated_product(2, name_length)), OUTPUT_FAILED.size()};
}

void add_number(RunCapacity& capacity, std::size_t length) {
  capacity.output = saturated_sum(capacity.output, saturated_sum(OUTPUT_PER_NUMBER, length));
  const std::size_t points = saturated_product(length, message::SURPLUS_RADIX_POINT.size());
  capacity.error =
      saturated_sum(capacity.error, saturated_sum(saturated_sum(ERROR_PER_NUMBER, length), points));
}

}  // namespace numerant::cli

extern "C" {

void numerant_run_capacity(int argument_count, const char* const* arguments,
                           size_t* output_capacity, size_t* error_capacity) {
  using namespace numerant::cli;
  RunCapacity capacity =
      run_capacity(argument_count > 0 && arguments[0] != nullptr ? std::strlen(arguments[0]) : 0);
  for (int i = 3; i < argument_count; ++i) add_number(capacity, std::strlen(arguments[i]));
  if (output_capacity != nullptr) *output_capacity = capacity.output;
  if (error_capacity != nullptr) *error_capacity = capacity.error;
}

int numerant_run(int argument_count, const char* const* arguments, char* output,
                 size_t output_capacity, size_t* output_length, char* error, size_t error_capacity,
                 size_t* error_length) {
  using namespace numerant;
  using namespace numerant::cli;
  // The run in the arithmetic's own floating-point environment, the
  // caller's given back after it; the streams made inside, where the
  // compiler sees their type at the call.
  return arithmetic::in_float_environment([&] {
    MemoryStreams streams({output, output == nullptr ? 0 : output_capacity},
                          {error, error == nullptr ? 0 : error_capacity});
    const int status = run(argument_count, arguments, streams);
    if (output_length != nullptr) *output_length = streams.output_size();
    if (error_length != nullptr) *error_length = streams.error_size();
    return status;
  });
}

}  // extern "C"
