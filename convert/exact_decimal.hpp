// A double's exact value in decimal: every digit of it, as a picture of
// what the arithmetic held shows it (the shortest text that reads back as
// the same double is another thing, and hides the binary value).
#pragma once

#include <cstddef>

namespace numerant::convert {

// The longest exact decimal of a double: a sign, "0." and the 1,074
// fraction digits of the smallest subnormal (a double of 1 or more has at
// most 309 integer digits and 52 fraction digits).
inline constexpr std::size_t LONGEST_EXACT_DECIMAL = 1 + 2 + 1074;

// Writes the exact decimal of `value` at `to` (LONGEST_EXACT_DECIMAL bytes
// of room) and returns its length: the integer digits, then a point and
// the fraction digits where there is a fraction, the last one not 0; "-0"
// for negative zero; "inf", "-inf" and "nan" for those.
std::size_t write_exact_decimal(char* to, double value);

}  // namespace numerant::convert
