// The usual number, checked and read in one pass: a sign or none, integer
// digits whose value is below 2^53, and a radix point with fraction digits
// or none. Every other text (a refused one, one of more than 81
// characters, an integer part past 2^53) is left to the checks and the
// reading in full (conversion.hpp), which give it the same digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numerant/convert.hpp>
#include <string_view>

#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"
#include "convert/checks.hpp"
#include "convert/integer_digits.hpp"

namespace numerant::convert {

// A text that passes every check, its integer digits read: `digits` their
// value (below 2^53), `negative` for a leading `-`, `fraction_text` what
// follows the radix point (empty where there is none, or nothing after it).
// (No initialisers: read_short_number writes every member when it passes
// the text, and a caller makes one for each call.)
struct ShortNumber {
  std::uint64_t digits;
  bool negative;
  std::string_view fraction_text;
};

// How many digits 2^53 - 1 has in each base (16 decimal digits, 11 of base
// 36): an integer part of more digits is 2^53 or more unless it has
// leading zeros, and the one pass reads no more. Fewer than a 64-bit word
// holds (2^53 < 2^64), so the value it reads never wraps.
inline constexpr auto EXACT_INTEGER_DIGITS = [] {
  std::array<std::uint8_t, MAX_BASE + 1> counts{};
  for (std::uint64_t base = MIN_BASE; base <= MAX_BASE; ++base) {
    std::uint8_t k = 0;
    for (std::uint64_t n = arithmetic::binary64::EXACT_INTEGER_LIMIT - 1; n != 0; n /= base) ++k;
    counts[static_cast<std::size_t>(base)] = k;
  }
  return counts;
}();
static_assert(EXACT_INTEGER_DIGITS[10] == 16 && EXACT_INTEGER_DIGITS[36] == 11 &&
              EXACT_INTEGER_DIGITS[2] == 53);

// True, with `number` read, when both bases are in 2..36 and `text` passes
// every check with integer digits of value below 2^53, no more of them
// than 2^53 - 1 has;
// false, with `number` unspecified, for every other text. One pass, each
// character's digit value looked up once: judged and, before the point,
// read.
[[nodiscard]] inline bool read_short_number(Base input_base, Base output_base,
                                            std::string_view text, ShortNumber& number) {
  if (input_base < MIN_BASE || input_base > MAX_BASE || output_base < MIN_BASE ||
      output_base > MAX_BASE || text.size() > MAX_NUMBER_LENGTH) {
    return false;
  }
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto base = static_cast<std::uint16_t>(input_base);
  bool negative = false;
  if (at != end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  // The integer digits, no more than 2^53 - 1 has: a longer integer part
  // is left at the first digit past them, unread.
  const std::size_t most = EXACT_INTEGER_DIGITS[static_cast<std::size_t>(input_base)];
  const char* const digits_end = static_cast<std::size_t>(end - at) > most ? at + most : end;
  std::uint64_t value = 0;
  for (; at != digits_end; ++at) {
    const auto digit = static_cast<std::uint16_t>(digit_value(*at));  // NOT_A_DIGIT is above all
    if (digit >= base) break;
    value = value * base + digit;
  }
  if (value >= arithmetic::binary64::EXACT_INTEGER_LIMIT) return false;
  std::string_view fraction_text;
  if (at != end) {
    if (*at != RADIX_POINT) return false;  // a digit past those read, too
    const char* const fraction_start = ++at;
    for (; at != end; ++at) {
      if (!check_digit(input_base, *at)) return false;
    }
    fraction_text = {fraction_start, static_cast<std::size_t>(end - fraction_start)};
  }
  number = {value, negative, fraction_text};
  return true;
}

// The integer digits of a short number, with its `-`: those of its value,
// as the reading and the integer writer give them for any integer part
// below 2^53 with its sign (read_value.hpp, integer_digits.hpp): no
// floating-point operation. Writes them at `at`; returns their end.
inline char* write_short_integer(char* at, Base output_base, const ShortNumber& number) {
  return write_exact_digits(at, output_base, number.negative, number.digits);
}

}  // namespace numerant::convert
