// Small facts of the arithmetic model that reading and writing share: the
// model's integer conversion, and the bases whose arithmetic is exact. (The
// limit below which every integer is exact is the double's,
// binary64::EXACT_INTEGER_LIMIT.)
#pragma once

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numerant/number_syntax.hpp>

#include "arithmetic/x87_format.hpp"
#include "convert/alphabet.hpp"

// The shortcuts in plain double arithmetic need every double rounded to a
// double: no excess precision (FLT_EVAL_METHOD 0; the build asks for SSE2
// where the compiler would keep doubles in x87 registers), or every double
// stored, as the x87 build does with -ffloat-store, or every double
// operation done in software, as the DOS programs do theirs (the compiler
// there says 2 for the x87 it is not allowed to use).
#ifndef NUMERANT_STORES_EVERY_DOUBLE
#define NUMERANT_STORES_EVERY_DOUBLE 0
#endif
static_assert(FLT_EVAL_METHOD == 0 || NUMERANT_STORES_EVERY_DOUBLE || NUMERANT_SOFTWARE_DOUBLES,
              "doubles carry excess precision: build with -msse2 -mfpmath=sse");

namespace numerant::convert {

// The integer conversion of the model: truncation to a signed 64-bit integer
// of which the low 16 bits, read as signed, are the digit index. A value
// whose magnitude reaches 2^63 has no such integer and gives NOT_A_DIGIT
// (written `#`), tested before any cast so that no conversion overflows.
// Requires: x integral (already passed through floor).
inline int digit_index(double x) {
  assert(std::floor(x) == x);
  constexpr double LIMIT = 9223372036854775808.0;  // 2^63
  if (!(x > -LIMIT && x < LIMIT)) return NOT_A_DIGIT;
  const auto bits = static_cast<std::uint64_t>(arithmetic::binary64::to_int64(x));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFU));
}

// Whether a base is 2, 4, 8, 16 or 32. (Not std::has_single_bit, which
// without a popcount instruction is a call into the compiler's runtime.)
constexpr bool is_power_of_two(Base base) {
  return base > 0 && (base & (base - 1)) == 0;
}

}  // namespace numerant::convert
