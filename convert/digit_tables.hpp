// Tables the digit writers look up: the eight binary digits of every byte,
// and a writer of exact digits for every base, its divisor a constant.
#pragma once

#include <array>
#include <cstdint>
#include <numerant/number_syntax.hpp>
#include <utility>

#include "convert/alphabet.hpp"

namespace numerant::convert {

// The eight binary digits of every byte, most significant first.
struct OctetTable {
  char digits[256][8];
};
constexpr OctetTable make_octet_table() {
  OctetTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit)
      table.digits[byte][bit] = ((byte >> (7 - bit)) & 1U) ? '1' : '0';
  }
  return table;
}
inline constexpr OctetTable BINARY_OCTETS = make_octet_table();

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
