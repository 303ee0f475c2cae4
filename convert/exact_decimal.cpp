#include "convert/exact_decimal.hpp"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "arithmetic/x87_format.hpp"

namespace numerant::convert {
namespace {

// A natural number of up to 2,560 bits in 32-bit words, lowest first: room
// for a 53-bit significand times 5^1074 (2,547 bits) or times 2^971.
class Natural {
 public:
  static constexpr std::size_t WORDS = 80;

  explicit Natural(std::uint64_t value) {
    words_[0] = static_cast<std::uint32_t>(value);
    words_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = words_[1] != 0 ? 2 : words_[0] != 0 ? 1 : 0;
  }

  // Requires: the product stays within WORDS words.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{words_[i]} * factor + carry;
      words_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      assert(used_ < WORDS);
      words_[used_++] = static_cast<std::uint32_t>(carry);
    }
  }

  // Divides by `divisor` and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = used_; i-- > 0;) {
      const std::uint64_t dividend = (remainder << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(dividend / divisor);
      remainder = dividend % divisor;
    }
    while (used_ > 0 && words_[used_ - 1] == 0) --used_;
    return static_cast<std::uint32_t>(remainder);
  }

  [[nodiscard]] bool is_zero() const { return used_ == 0; }

 private:
  std::uint32_t words_[WORDS] = {};
  std::size_t used_ = 0;
};

// The largest powers that fit a word, for multiplying many at a time.
constexpr std::uint32_t FIVE_TO_THE_13 = 1220703125;
constexpr int TWO_TO_THE_31_SHIFT = 31;

// Writes the decimal digits of `n` (at least one) ending at `end`; returns
// where they start.
char* write_digits_backwards(char* end, Natural& n) {
  char* at = end;
  do {
    std::uint32_t group = n.divide(1000000000);
    // Nine digits a group, but the leading group's leading zeros.
    for (int i = 0; i < 9 && (group != 0 || !n.is_zero()); ++i) {
      *--at = static_cast<char>('0' + group % 10);
      group /= 10;
    }
  } while (!n.is_zero());
  if (at == end) *--at = '0';
  return at;
}

}  // namespace

std::size_t write_exact_decimal(char* to, double value) {
  const arithmetic::binary64::Fields fields = arithmetic::binary64::decode(value);
  char* at = to;
  if (fields.biased == arithmetic::binary64::EXPONENT_MASK) {
    const char* word = fields.significand != arithmetic::binary64::IMPLICIT_BIT ? "nan"
                       : fields.negative                                        ? "-inf"
                                                                                : "inf";
    const std::size_t length = std::strlen(word);
    std::memcpy(to, word, length);
    return length;
  }
  if (fields.negative) *at++ = '-';
  // |value| = significand * 2^exponent. With a negative exponent e that is
  // significand * 5^-e / 10^-e: the digits of the product, with the point
  // -e places from their end.
  Natural n(fields.significand);
  int exponent = fields.exponent;
  int places = 0;
  if (fields.significand != 0) {
    for (; exponent >= TWO_TO_THE_31_SHIFT; exponent -= TWO_TO_THE_31_SHIFT) {
      n.multiply(std::uint32_t{1} << TWO_TO_THE_31_SHIFT);
    }
    if (exponent > 0) n.multiply(std::uint32_t{1} << exponent);
    for (; exponent <= -13; exponent += 13, places += 13) n.multiply(FIVE_TO_THE_13);
    for (; exponent < 0; ++exponent, ++places) n.multiply(5);
  }
  char digits[LONGEST_EXACT_DECIMAL];
  char* const end = digits + sizeof digits;
  char* first = write_digits_backwards(end, n);
  // Zeros ahead of the digits where the point lies before them all, and
  // one before the point.
  while (end - first <= places) *--first = '0';
  char* last = end;
  // The fraction's trailing zeros go, and the point with them if nothing
  // is left of it.
  while (places > 0 && last[-1] == '0') {
    --last;
    --places;
  }
  const auto integer_digits = static_cast<std::size_t>(last - first - places);
  std::memcpy(at, first, integer_digits);
  at += integer_digits;
  if (places > 0) {
    *at++ = '.';
    std::memcpy(at, first + integer_digits, static_cast<std::size_t>(places));
    at += places;
  }
  return static_cast<std::size_t>(at - to);
}

}  // namespace numerant::convert
