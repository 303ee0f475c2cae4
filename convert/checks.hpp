// The input checks run in front of every conversion, all of them here and
// in this order: the bases, the characters, the radix points, the length.
// Each check is a predicate: true when it passes the text; one that refuses
// records why in the verdict and returns false, and its callers pass the
// refusal up without adding anything. (A Status, CONVERTED or REFUSED, is
// what a conversion or a reading returns.)
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <numerant/verdict.hpp>
#include <string_view>

#include "convert/alphabet.hpp"
#include "convert/number_parts.hpp"
#include "convert/vectors.hpp"  // a short text judged as one vector where there is one

namespace numerant::convert {

// A base of a caller's int as the checks take it: in range it is itself;
// out of range, of whatever width, it becomes 0, which check_bases refuses
// as it refuses every base outside 2..36. Never narrowed: 65546 is no 10.
[[nodiscard]] constexpr Base engine_base(int base) {
  return base >= MIN_BASE && base <= MAX_BASE ? static_cast<Base>(base) : Base{0};
}

// Both bases in 2..36; the input base is judged first, and alone when bad.
[[nodiscard]] bool check_bases(Base input_base, Base output_base, Verdict& verdict);

// What the scan of check_number_text saw: the radix points, and the digits
// before the first.
struct TextScan {
  std::size_t radix_points = 0;
  std::size_t first_point = std::string_view::npos;  // npos when there is none
  ScannedDigits integer_digits;
};

// Every character a digit of the input base, but for one leading sign and
// the radix points. Counts every radix point after the second in
// verdict.surplus_radix_points without refusing, and when it passes the text
// (having read all of it) gives in `scan` how many it holds, for
// check_radix_count, where the first is, for the split, and the digits
// before it as an integer, for the reading. Stops at the first character
// that is neither digit nor radix point.
[[nodiscard]] bool check_number_text(Base input_base, std::string_view text, Verdict& verdict,
                                     TextScan& scan);

// check_number_text one character at a time, for every text. (Where it
// has the vector, the check itself judges a short text in a base up to 10,
// a decimal's usual case, 16 characters at once, and this scan every other
// text, and every text it would refuse.)
#if NUMERANT_BY_VECTOR
[[nodiscard]] bool check_number_text_by_characters(Base input_base, std::string_view text,
                                                   Verdict& verdict, TextScan& scan);
#else
[[nodiscard]] inline bool check_number_text_by_characters(Base input_base, std::string_view text,
                                                          Verdict& verdict, TextScan& scan) {
  return check_number_text(input_base, text, verdict, scan);  // the same scan
}
#endif

// A digit of the input base. Inline: the scan calls it for every character.
// Requires: the base in 2..36 (check_bases ran first). NOT_A_DIGIT, read as
// unsigned, is above every base.
[[nodiscard]] inline bool check_digit(Base input_base, char ch) {
  assert(input_base >= MIN_BASE && input_base <= MAX_BASE);
  const auto value = static_cast<std::uint16_t>(digit_value(ch));
  return value < static_cast<std::uint16_t>(input_base);
}

// At most one radix point, of the `radix_points` the text holds.
[[nodiscard]] bool check_radix_count(std::size_t radix_points, Verdict& verdict);

// At most MAX_NUMBER_LENGTH characters, so the text fits a NumberText.
[[nodiscard]] bool check_text_length(std::string_view text, Verdict& verdict);

// The four checks in their order, one pass over the text; the first that
// refuses ends the rest. When they pass, `parts` is the text split at its
// first radix point, from the same pass.
[[nodiscard]] bool check_number(Base input_base, Base output_base, std::string_view text,
                                Verdict& verdict, NumberParts& parts);

}  // namespace numerant::convert
