// The C interface (include/numerant/convert.h) over the C++ one: bases
// judged as int before any narrowing, texts as pointer and length, the
// verdict copied field by field, each call in the arithmetic's own
// floating-point environment (float_environment.hpp).
#include <numerant/convert.h>

#include <cstddef>
#include <cstring>
#include <numerant/convert.hpp>
#include <numerant/messages.hpp>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "arithmetic/float_environment.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"
#include "convert/write_number.hpp"

namespace numerant {
namespace {

static_assert(NUMERANT_MIN_BASE == MIN_BASE && NUMERANT_MAX_BASE == MAX_BASE);
static_assert(NUMERANT_MAX_NUMBER_LENGTH == MAX_NUMBER_LENGTH);
static_assert(NUMERANT_MAX_RESULT_LENGTH == MAX_RESULT_LENGTH);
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

numerant_verdict to_c(const Verdict& verdict) {
  numerant_verdict c{};
  c.refusal = static_cast<int>(verdict.refusal);
  c.surplus_radix_points = verdict.surplus_radix_points;
  c.radix_points = verdict.radix_points;
  c.position = verdict.position;
  c.character = static_cast<unsigned char>(verdict.character);
  c.length = verdict.length;
  return c;
}

// The C verdict as the engine's, for its messages; RESULT_CAPACITY and any
// unknown refusal have none.
bool from_c(const numerant_verdict& c, Verdict& verdict) {
  if (c.refusal < NUMERANT_REFUSAL_NONE || c.refusal > NUMERANT_REFUSAL_LENGTH) return false;
  verdict.refusal = static_cast<Refusal>(c.refusal);
  verdict.surplus_radix_points = c.surplus_radix_points;
  verdict.radix_points = c.radix_points;
  verdict.position = c.position;
  verdict.character = static_cast<char>(c.character);
  verdict.length = c.length;
  return true;
}

// A message's words, without the line feeds the program writes around them.
std::string_view without_line_feeds(std::string_view message) {
  while (!message.empty() && message.front() == '\n') message.remove_prefix(1);
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  return message;
}

// A line written into a caller's buffer of `capacity` bytes: what does not
// fit is counted and dropped, and the line stays zero-terminated.
class LineWriter {
 public:
  LineWriter(char* line, std::size_t capacity)
      : line_(line), capacity_(line == nullptr ? 0 : capacity) {
    if (capacity_ > 0) line_[0] = '\0';
  }

  // A sentence standing `repeats` times (none: nothing), after a space if
  // it is not the first.
  void sentence(std::string_view words, std::size_t repeats) {
    if (repeats == 0) return;
    if (length_ > 0) add(" ");
    add(words);
    if (repeats == 1) return;
    char digits[24];
    char* first = digits + sizeof digits;
    std::size_t n = repeats;
    do {
      *--first = static_cast<char>('0' + n % 10);
    } while ((n /= 10) > 0);
    add(" (");
    add({first, static_cast<std::size_t>(digits + sizeof digits - first)});
    add(" times)");
  }

  [[nodiscard]] std::size_t length() const { return length_; }

 private:
  void add(std::string_view text) {
    if (length_ + 1 < capacity_) {
      const std::size_t room = capacity_ - 1 - length_;
      const std::size_t kept = text.size() < room ? text.size() : room;
      std::memcpy(line_ + length_, text.data(), kept);
      line_[length_ + kept] = '\0';
    }
    length_ += text.size();
  }

  char* line_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

// The longest line: the surplus radix points' sentence with the largest
// count, then the longest refusal's own messages.
constexpr std::size_t LONGEST_MESSAGES_LINE =
    message::SURPLUS_RADIX_POINT.size() + sizeof " (18446744073709551615 times) " +
    message::BAD_DIGIT.size() + message::INVALID_DIGITS.size();
static_assert(LONGEST_MESSAGES_LINE < NUMERANT_MESSAGES_LINE_CAPACITY);

numerant_part_value part_value(double value) {
  const arithmetic::Extended held = arithmetic::Extended::from_double(value);
  return {value, held.sign_exponent_bits(), held.significand_bits()};
}

}  // namespace
}  // namespace numerant

extern "C" {

int numerant_convert(int input_base, int output_base, const char* text, size_t length, char* result,
                     size_t capacity, numerant_verdict* verdict) {
  using namespace numerant;
  // The digits straight into the caller's buffer where the longest result
  // fits; into a room of the engine's own where it may not, so that a result
  // too long for the buffer leaves it untouched.
  char room[MAX_RESULT_LENGTH];
  const bool direct = result != nullptr && capacity > MAX_RESULT_LENGTH;
  char* const digits = direct ? result : room;
  std::size_t digit_count = 0;
  Verdict engine_verdict;
  const Status status = arithmetic::in_float_environment([&] {
    return convert::write_number(convert::engine_base(input_base),
                                 convert::engine_base(output_base), text_view(text, length), digits,
                                 digit_count, engine_verdict);
  });
  numerant_verdict c = to_c(engine_verdict);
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

size_t numerant_message_count(const numerant_verdict* verdict) {
  numerant::Verdict engine_verdict;
  if (verdict == nullptr || !numerant::from_c(*verdict, engine_verdict)) return 0;
  return numerant::message_count(engine_verdict);
}

const char* numerant_message_text(const numerant_verdict* verdict, size_t index) {
  numerant::Verdict engine_verdict;
  if (verdict == nullptr || !numerant::from_c(*verdict, engine_verdict)) return nullptr;
  if (index >= numerant::message_count(engine_verdict)) return nullptr;
  // Every message is a string literal, so its view ends at a zero byte.
  return numerant::message_text(engine_verdict, index).data();
}

size_t numerant_messages_line(const numerant_verdict* verdict, char* line, size_t capacity) {
  using namespace numerant;
  Verdict engine_verdict;
  const bool known = verdict != nullptr && from_c(*verdict, engine_verdict);
  const std::size_t count = known ? message_count(engine_verdict) : 0;
  LineWriter out{line, capacity};
  // The sentence being counted, and how many times it stands so far. The
  // surplus radix points' messages are one sentence, counted at once
  // (a text may hold millions of them).
  std::string_view sentence;
  std::size_t repeats = 0;
  std::size_t i = 0;
  if (count > 0 && engine_verdict.surplus_radix_points > 0) {
    sentence = without_line_feeds(message_text(engine_verdict, 0));
    repeats = engine_verdict.surplus_radix_points;
    i = repeats;
  }
  for (; i < count; ++i) {
    const std::string_view next = without_line_feeds(message_text(engine_verdict, i));
    if (repeats > 0 && next == sentence) {
      ++repeats;
      continue;
    }
    out.sentence(sentence, repeats);
    sentence = next;
    repeats = 1;
  }
  out.sentence(sentence, repeats);
  return out.length();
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
    const Status read_status = convert::read_number_with<arithmetic::Extended>(
        engine_base(input_base), MAX_BASE, text_view(text, length), values, engine_verdict);
    if (read_status == CONVERTED) read = {part_value(values.integer), part_value(values.fraction)};
    return read_status;
  });
  if (verdict != nullptr) *verdict = to_c(engine_verdict);
  if (status != CONVERTED) return NUMERANT_REFUSED;
  if (value != nullptr) *value = read;
  return NUMERANT_CONVERTED;
}

const char* numerant_version(void) {
  return numerant::VERSION.data();
}

const char* numerant_arithmetic(void) {
  return numerant::arithmetic::Extended::NAME;
}

}  // extern "C"
