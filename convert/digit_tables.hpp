// Tables the digit writers look up: the binary and the hexadecimal digits
// of every byte, and a writer of exact digits for every base, its divisor a
// constant.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <numerant/number_syntax.hpp>
#include <utility>

#include "convert/alphabet.hpp"
#include "convert/short_copy.hpp"
#include "convert/vectors.hpp"  // base 16's digits in a vector where there is one

// The writers' faster forms where speed counts and there is room for
// them: not where size counts (numerant-8086, the DOS programs built for
// size), nor in any DOS program, whose one 64 KiB segment holds code, data
// and stack (N287.COM, built for speed, has no room for them either; the
// DOS programs are the builds whose doubles are computed in software).
#if !defined(__OPTIMIZE_SIZE__) && !NUMERANT_SOFTWARE_DOUBLES
#define NUMERANT_ROOM_FOR_SPEED 1
#else
#define NUMERANT_ROOM_FOR_SPEED 0
#endif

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

// The table of base 2^BITS, for the writers that take either.
template <unsigned BITS>
constexpr const ByteDigits<BITS>& byte_digits() {
  static_assert(BITS == 1 || BITS == 4);
  if constexpr (BITS == 1) {
    return BINARY_OCTETS;
  } else {
    return HEX_PAIRS;
  }
}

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
[[gnu::always_inline]] inline char* put_top_digits_by_table(char* at, const ByteDigits<BITS>& table,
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

#if NUMERANT_BY_VECTOR
// put_top_digits_by_table for base 16, in one 16-byte vector: the first
// eight digits, and the eight that end at the last (with '0' for the digits
// above the top one where there are fewer than eight in all), each nibble
// moved to a byte of its own and made a symbol by adding '0', and 'A' - 10
// where it is above 9. Then written as the table's writer writes them:
// both eights where there are that many, overlapping; the last eight,
// rewriting zeros before `at` with zeros, where they are there; or the
// last `count` of them.
[[gnu::always_inline]] inline char* put_top_hex_digits(char* at, std::uint64_t word, unsigned count,
                                                       unsigned zeros) {
  assert(count >= 1 && count <= 16);
  const std::uint64_t last = count >= 8 ? word << (4 * (count - 8)) : word >> (4 * (8 - count));
  // The top halves' bytes, each most significant first: the digits in
  // their order, two to a byte.
  const std::uint64_t pairs =
      std::uint64_t{__builtin_bswap32(static_cast<std::uint32_t>(word >> 32))} |
      std::uint64_t{__builtin_bswap32(static_cast<std::uint32_t>(last >> 32))} << 32;
  const __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pairs));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i digits = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(packed, 4), nibble),
                                           _mm_and_si128(packed, nibble));
  const __m128i letters =
      _mm_and_si128(_mm_cmpgt_epi8(digits, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
  char symbols[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(symbols),
                   _mm_add_epi8(_mm_add_epi8(digits, _mm_set1_epi8('0')), letters));
  char* const end = at + count;
  if (count >= 8) {
    std::memcpy(at, symbols, 8);
    std::memcpy(end - 8, symbols + 8, 8);
  } else if (count + zeros >= 8) {
    std::memcpy(end - 8, symbols + 8, 8);
  } else if (count >= 4) {  // the last count, by two moves that overlap
    std::memcpy(at, symbols + 16 - count, 4);
    std::memcpy(end - 4, symbols + 12, 4);
  } else if (count >= 2) {
    std::memcpy(at, symbols + 16 - count, 2);
    std::memcpy(end - 2, symbols + 14, 2);
  } else {
    *at = symbols[15];
  }
  return end;
}
#endif

// The top `count` digits of `word` in base 2^BITS, as
// put_top_digits_by_table writes them: for base 16 in a vector where the
// machine has one.
template <unsigned BITS>
[[gnu::always_inline]] inline char* put_top_digits(char* at, const ByteDigits<BITS>& table,
                                                   std::uint64_t word, unsigned count,
                                                   unsigned zeros) {
#if NUMERANT_BY_VECTOR
  if constexpr (BITS == 4) return put_top_hex_digits(at, word, count, zeros);
#endif
  return put_top_digits_by_table(at, table, word, count, zeros);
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

#if NUMERANT_ROOM_FOR_SPEED
// The two decimal digits of every number below 100, and the powers of ten
// that tell how many digits a number has.
inline constexpr auto DECIMAL_PAIRS = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (unsigned n = 0; n < 100; ++n) {
    pairs[n] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }
  return pairs;
}();
inline constexpr auto POWERS_OF_TEN = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The decimal digits of n, counted first (from its bit width: 1233 / 2^12
// is just above log10(2), so the estimate is the count or one more), then
// written in place from their end two at a time. Writes them at `at`;
// returns their end.
inline char* write_decimal_digits(char* at, std::uint64_t n) {
  const auto estimate = static_cast<std::size_t>((std::bit_width(n | 1) * 1233) >> 12);
  char* const end = at + estimate + ((n | 1) >= POWERS_OF_TEN[estimate] ? 1 : 0);
  char* from = end;
  while (n >= 100) {
    from -= 2;
    std::memcpy(from, DECIMAL_PAIRS[static_cast<std::size_t>(n % 100)].data(), 2);
    n /= 100;
  }
  if (n >= 10) {
    std::memcpy(from - 2, DECIMAL_PAIRS[static_cast<std::size_t>(n)].data(), 2);
  } else {
    from[-1] = static_cast<char>('0' + n);
  }
  return end;
}
#endif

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
