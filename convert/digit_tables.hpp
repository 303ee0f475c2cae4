// Tables the digit writers look up: the binary and the hexadecimal digits
// of every byte, and a writer of exact digits for every base, its divisor a
// constant.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <numerant/number_syntax.hpp>
#include <utility>

#include "convert/alphabet.hpp"

namespace numerant::convert {

// The digits of every byte in base 2^BITS, BITS dividing 8, most
// significant first: eight binary digits a byte, or two hexadecimal ones.
template <unsigned BITS>
struct ByteDigits {
  static_assert(8 % BITS == 0);
  static constexpr unsigned COUNT = 8 / BITS;  // digits a byte
  char digits[256][COUNT];
};
template <unsigned BITS>
constexpr ByteDigits<BITS> make_byte_digits() {
  ByteDigits<BITS> table{};
  constexpr unsigned mask = (1U << BITS) - 1;
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned digit = 0; digit < ByteDigits<BITS>::COUNT; ++digit) {
      table.digits[byte][digit] = DIGIT_SYMBOLS[(byte >> (8 - BITS * (digit + 1))) & mask];
    }
  }
  return table;
}
inline constexpr ByteDigits<1> BINARY_OCTETS = make_byte_digits<1>();
inline constexpr ByteDigits<4> HEX_PAIRS = make_byte_digits<4>();

// The digits of byte `byte` of `word` (0 the most significant), from the
// table, written at `at` + byte * COUNT.
template <unsigned BITS>
void put_byte_digits(char* at, const ByteDigits<BITS>& table, std::uint64_t word, int byte) {
  constexpr unsigned COUNT = ByteDigits<BITS>::COUNT;
  std::memcpy(at + COUNT * static_cast<unsigned>(byte),
              table.digits[(word >> (56 - 8 * byte)) & 0xFFU], COUNT);
}

// The exact digits of n in base BASE, BASE a constant, so that the division
// is a multiplication (or a shift).
// Writes them backwards from `end`; returns where they start.
template <unsigned BASE>
char* reversed_digits(char* end, std::uint64_t n) {
  do {
    *--end = DIGIT_SYMBOLS[n % BASE];
    n /= BASE;
  } while (n != 0);
  return end;
}

using DigitWriter = char* (*)(char*, std::uint64_t);

template <unsigned... OFFSETS>
constexpr std::array<DigitWriter, sizeof...(OFFSETS)> make_digit_writers(
    std::integer_sequence<unsigned, OFFSETS...>) {
  return {&reversed_digits<MIN_BASE + OFFSETS>...};
}

// reversed_digits for every base, by base - MIN_BASE.
inline constexpr auto DIGIT_WRITERS =
    make_digit_writers(std::make_integer_sequence<unsigned, MAX_BASE - MIN_BASE + 1>());

}  // namespace numerant::convert
