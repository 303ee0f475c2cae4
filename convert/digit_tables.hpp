// Tables the digit writers look up: the binary and the hexadecimal digits
// of every byte, and a writer of exact digits for every base, its divisor a
// constant.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <numerant/number_syntax.hpp>
#include <utility>

#include "convert/alphabet.hpp"
#include "convert/short_copy.hpp"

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

// The top `count` digits of `word` in base 2^BITS (at least one, and
// BITS * count <= 64), written at `at` and nowhere else but the `zeros`
// bytes before it, which hold '0' digits of the same writer and still do
// after; returns their end. Each whole byte's digits from the table, then
// the last digits as the last COUNT before the end (rewriting some already
// written, or zeros, with the same digits), or, when there are not that
// many in all, as few as there are.
template <unsigned BITS>
[[gnu::always_inline]] inline char* put_top_digits(char* at, const ByteDigits<BITS>& table,
                                                   std::uint64_t word, unsigned count,
                                                   unsigned zeros) {
  constexpr unsigned COUNT = ByteDigits<BITS>::COUNT;
  assert(count >= 1 && BITS * count <= 64);
  // Each whole byte's digits, at most eight bytes: straight where speed
  // counts (a loop, even of constant count, g++ -O2 leaves rolled), in a
  // loop where size does (numerant-8086, and the DOS programs, where the
  // switch takes 824 bytes more).
#if defined(__OPTIMIZE_SIZE__)
  for (unsigned byte = 0; byte < count / COUNT; ++byte) {
    put_byte_digits(at, table, word, static_cast<int>(byte));
  }
#else
  switch (count / COUNT) {
    case 8: put_byte_digits(at, table, word, 7); [[fallthrough]];
    case 7: put_byte_digits(at, table, word, 6); [[fallthrough]];
    case 6: put_byte_digits(at, table, word, 5); [[fallthrough]];
    case 5: put_byte_digits(at, table, word, 4); [[fallthrough]];
    case 4: put_byte_digits(at, table, word, 3); [[fallthrough]];
    case 3: put_byte_digits(at, table, word, 2); [[fallthrough]];
    case 2: put_byte_digits(at, table, word, 1); [[fallthrough]];
    case 1: put_byte_digits(at, table, word, 0); [[fallthrough]];
    default: break;
  }
#endif
  char* const end = at + count;
  if (count % COUNT != 0) {
    // The bits above the top digit are zeros: so are the digits they give.
    const char* const last = table.digits[(word >> (64 - BITS * count)) & 0xFFU];
    if (count + zeros >= COUNT) {
      std::memcpy(end - COUNT, last, COUNT);
    } else {
      copy_short(at, last + COUNT - count, count);
    }
  }
  return end;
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
