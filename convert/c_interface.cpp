// The C interface (include/numerant/convert.h) over the C++ one: bases
// judged as int before any narrowing, texts as pointer and length, the
// verdict copied field by field, each call in the arithmetic's own
// floating-point environment (float_environment.hpp). The words for a
// verdict are c_words.cpp's.
#include <numerant/convert.h>

#include <cstddef>
#include <cstring>
#include <numerant/convert.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "arithmetic/float_environment.hpp"
#include "arithmetic/x87_format.hpp"
#include "convert/c_verdict.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/exact_decimal.hpp"
#include "convert/line_writer.hpp"
#include "convert/short_number.hpp"
#include "convert/write_number.hpp"

namespace numerant {
namespace {

static_assert(NUMERANT_MIN_BASE == MIN_BASE && NUMERANT_MAX_BASE == MAX_BASE);
static_assert(NUMERANT_MAX_NUMBER_LENGTH == MAX_NUMBER_LENGTH);
static_assert(NUMERANT_MAX_RESULT_LENGTH == MAX_RESULT_LENGTH);
static_assert(NUMERANT_DECIMAL_CAPACITY > convert::LONGEST_EXACT_DECIMAL);
static_assert(NUMERANT_CONVERTED == CONVERTED && NUMERANT_REFUSED == REFUSED);
static_assert(NUMERANT_REFUSAL_NONE == static_cast<int>(Refusal::NONE));
static_assert(NUMERANT_REFUSAL_INPUT_BASE == static_cast<int>(Refusal::INPUT_BASE));
static_assert(NUMERANT_REFUSAL_OUTPUT_BASE == static_cast<int>(Refusal::OUTPUT_BASE));
static_assert(NUMERANT_REFUSAL_DIGIT == static_cast<int>(Refusal::DIGIT));
static_assert(NUMERANT_REFUSAL_RADIX_POINTS == static_cast<int>(Refusal::RADIX_POINTS));
static_assert(NUMERANT_REFUSAL_LENGTH == static_cast<int>(Refusal::LENGTH));

#if defined(__wasm32__)
// The JavaScript package reads these structs at these offsets.
static_assert(offsetof(numerant_verdict, refusal) == 0);
static_assert(offsetof(numerant_verdict, surplus_radix_points) == 4);
static_assert(offsetof(numerant_verdict, radix_points) == 8);
static_assert(offsetof(numerant_verdict, position) == 12);
static_assert(offsetof(numerant_verdict, length) == 20);
static_assert(offsetof(numerant_verdict, result_length) == 24);
static_assert(sizeof(numerant_verdict) <= 32);
static_assert(offsetof(numerant_part_value, sign_exponent) == 8);
static_assert(offsetof(numerant_part_value, significand) == 16);
static_assert(offsetof(numerant_number_value, fraction_part) == 24);
static_assert(sizeof(numerant_number_value) <= 64);
#endif

std::string_view text_view(const char* text, std::size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

numerant_part_value part_value(double value) {
  const arithmetic::Extended held = arithmetic::Extended::from_double(value);
  return {value, held.sign_exponent_bits(), held.significand_bits()};
}

// numerant_convert for every number: the checks and the reading in full,
// the digits straight into the caller's buffer where the longest result
// fits, and into a room of the engine's own where it may not, so that a
// result too long for the buffer leaves it untouched.
[[gnu::noinline]] int convert_in_full(int input_base, int output_base, std::string_view text,
                                      char* result, std::size_t capacity,
                                      numerant_verdict* verdict) {
  const bool direct = result != nullptr && capacity > MAX_RESULT_LENGTH;
  char room[MAX_RESULT_LENGTH];
  char* const digits = direct ? result : room;
  std::size_t digit_count = 0;
  Verdict engine_verdict;
  // Where the digits go straight to the caller, numerant_convert's one pass
  // has handed this number over; into the room, it has not tried it.
  const Status status = arithmetic::in_float_environment([&] {
    const Base in = convert::engine_base(input_base);
    const Base out = convert::engine_base(output_base);
    return direct ? convert::write_number_in_full_in_a_call(in, out, text, digits, digit_count,
                                                            engine_verdict)
                  : convert::write_number_in_a_call(in, out, text, digits, digit_count,
                                                    engine_verdict);
  });
  numerant_verdict c = c_interface::to_c(engine_verdict);
  if (status == CONVERTED) {
    c.result_length = digit_count;
    if (result == nullptr || digit_count >= capacity) {
      c.refusal = NUMERANT_REFUSAL_RESULT_CAPACITY;
      if (verdict != nullptr) *verdict = c;
      return NUMERANT_REFUSED;
    }
    if (!direct) std::memcpy(result, digits, digit_count);
    result[digit_count] = '\0';
  }
  if (verdict != nullptr) *verdict = c;
  return status;
}

}  // namespace
}  // namespace numerant

extern "C" {

int numerant_convert(int input_base, int output_base, const char* text, size_t length, char* result,
                     size_t capacity, numerant_verdict* verdict) {
  using namespace numerant;
  // The usual number straight into a buffer that holds the longest result:
  // its integer digits computed in integers alone, so without a fraction no
  // floating-point instruction runs and the caller's environment needs no
  // holding. Every other call takes the whole conversion.
  convert::ShortNumber number;
  if (result == nullptr || capacity <= MAX_RESULT_LENGTH ||
      !convert::read_short_number(convert::engine_base(input_base),
                                  convert::engine_base(output_base), text_view(text, length),
                                  number)) {
    return convert_in_full(input_base, output_base, text_view(text, length), result, capacity,
                           verdict);
  }
  const auto in = static_cast<Base>(input_base);
  const auto out = static_cast<Base>(output_base);
  char* const end = number.fraction_text.empty()
                        ? convert::write_short_integer(result, out, number)
                        : arithmetic::in_float_environment([&] {
                            return convert::write_short_number_in_a_call(result, in, out, number);
                          });
  *end = '\0';
  if (verdict != nullptr) {
    *verdict = numerant_verdict{};
    verdict->result_length = static_cast<std::size_t>(end - result);
  }
  return NUMERANT_CONVERTED;
}

int numerant_read_number(int input_base, const char* text, size_t length,
                         numerant_number_value* value, numerant_verdict* verdict) {
  using namespace numerant;
  using namespace numerant::convert;
  Verdict engine_verdict;
  numerant_number_value read{};
  // Any valid output base: the values read do not depend on it.
  const Status status = arithmetic::in_float_environment([&] {
    convert::NumberValues values;
    const Status read_status = convert::read_number_with<arithmetic::ExtendedForCalls>(
        engine_base(input_base), MAX_BASE, text_view(text, length), values, engine_verdict);
    if (read_status == CONVERTED) read = {part_value(values.integer), part_value(values.fraction)};
    return read_status;
  });
  if (verdict != nullptr) *verdict = c_interface::to_c(engine_verdict);
  if (status != CONVERTED) return NUMERANT_REFUSED;
  if (value != nullptr) *value = read;
  return NUMERANT_CONVERTED;
}

size_t numerant_decode_part(const numerant_part_value* part, numerant_part_fields* fields,
                            char* decimal, size_t capacity) {
  using namespace numerant;
  const numerant_part_value none{};
  const numerant_part_value& p = part == nullptr ? none : *part;
  const auto decoded = arithmetic::extended80::decode({p.sign_exponent, p.significand});
  if (fields != nullptr) {
    fields->negative = decoded.negative ? 1 : 0;
    fields->biased_exponent = decoded.biased;
    fields->exponent = decoded.exponent;
    fields->significand = decoded.significand;
    fields->zero = decoded.biased == 0 && decoded.significand == 0 ? 1 : 0;
  }
  char digits[convert::LONGEST_EXACT_DECIMAL];
  const std::size_t length = convert::write_exact_decimal(digits, p.value);
  c_interface::LineWriter out{decimal, capacity};
  out.add({digits, length});
  return out.length();
}

const char* numerant_version(void) {
  return numerant::VERSION.data();
}

const char* numerant_arithmetic(void) {
  return numerant::arithmetic::Extended::NAME;
}

}  // extern "C"
