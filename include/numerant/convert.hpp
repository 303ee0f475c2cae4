// numerant's conversion engine: one number text, written in one base from 2
// to 36, converted to its digits in another, with the digits of the x87's
// 80-bit arithmetic on every CPU.
//
//   numerant::ResultText result;
//   numerant::Verdict verdict;
//   if (numerant::convert_number(10, 2, "14.5", result, verdict) == numerant::CONVERTED)
//     puts(result.c_str());                       // 1110.1
//
// The number text is read, never written; the result is written only when
// the number is converted. A refused number comes back with its verdict
// (verdict.hpp), whose words, if wanted, are in messages.hpp. The engine
// writes to no stream, keeps no state between calls and allocates nothing,
// so calls may run on any number of threads at once. (One build is the
// exception: the DOS programs, single-threaded, whose one 64 KiB segment
// cannot hold the table of powers, keep the input base's row of it from
// one number to the next: convert/power.hpp.)
//
// Nor do the digits depend on the caller's floating-point environment: a
// call computes in its own (to nearest, the x87 at 64 bits, subnormals
// kept, no trap) and gives the caller's controls back as they were. No
// floating-point exception traps in a call; the x87's sticky flags come
// back as the caller had them, the other units' are never cleared, and only
// those of exceptions the caller masks may be raised there
// (numerant/convert.h says it in full).
#pragma once

#include <numerant/api.h>

#include <cstddef>
#include <numerant/fixed_text.hpp>
#include <numerant/verdict.hpp>
#include <numerant/version.hpp>
#include <string_view>

namespace numerant {

// A number text and each part of one: at most 81 characters.
using NumberText = FixedText<MAX_NUMBER_LENGTH>;

// The fraction loop writes at most this many digits and never rounds the
// last one.
constexpr std::size_t MAX_FRACTION_DIGITS = 71;

// The most integer digits any accepted number can give. The largest integer
// part, 81 digits `Z` in base 36, is below 36^81 < 2^419, and every pass of
// the digit loop at least halves the value (to within one rounding), so
// base 2 needs at most 419 digits and no base needs more. One more for
// safety, and one for the sign.
constexpr std::size_t MAX_INTEGER_DIGITS = 420;
constexpr std::size_t MAX_INTEGER_TEXT = MAX_INTEGER_DIGITS + 1;

// The longest result: sign and integer digits, the radix point, the fraction.
constexpr std::size_t MAX_RESULT_LENGTH = MAX_INTEGER_TEXT + 1 + MAX_FRACTION_DIGITS;
using ResultText = FixedText<MAX_RESULT_LENGTH>;

// Converts number_text from input_base to output_base. Returns CONVERTED,
// with the digits in `result`, or REFUSED, with `result` untouched and the
// reason in `verdict`, when a base is outside 2..36 (any int: none is
// narrowed, so 65546 is refused, not taken for 10), the text holds anything
// but digits of the input base, one leading sign and at most one radix
// point, or it is longer than MAX_NUMBER_LENGTH characters.
[[nodiscard]] NUMERANT_API Status convert_number(int input_base, int output_base,
                                                 std::string_view number_text, ResultText& result,
                                                 Verdict& verdict);

// The same, for a caller that needs only the status.
[[nodiscard]] NUMERANT_API Status convert_number(int input_base, int output_base,
                                                 std::string_view number_text, ResultText& result);

}  // namespace numerant
