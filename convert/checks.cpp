#include "convert/checks.hpp"

#include <cstdint>

namespace numerant::convert {
namespace {

bool is_valid_base(Base base) {
  return base >= MIN_BASE && base <= MAX_BASE;
}

bool refuse(Verdict& verdict, Refusal refusal) {
  verdict.refusal = refusal;
  return false;
}

// How many digits of any base a 64-bit integer holds whatever they are:
// 36^12 is below 2^64. (More in smaller bases, but an integer text of more
// than twelve digits is rare, and its reading reads it again.)
constexpr std::size_t HELD_DIGITS = 12;
static_assert(36.0 * 36 * 36 * 36 * 36 * 36 * 36 * 36 * 36 * 36 * 36 * 36 < 0x1p64);

}  // namespace

bool check_bases(Base input_base, Base output_base, Verdict& verdict) {
  if (!is_valid_base(input_base)) return refuse(verdict, Refusal::INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(verdict, Refusal::OUTPUT_BASE);
  return true;
}

bool check_number_text(Base input_base, std::string_view text, Verdict& verdict, TextScan& scan) {
  std::size_t points = 0;  // stops at 2: every later point is only counted as surplus
  std::size_t first = std::string_view::npos;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  // The digits up to the first character that is none, read as they are
  // checked (past what 64 bits hold the value wraps, and is not known).
  const std::size_t digits_start = i;
  std::uint64_t value = 0;
  for (; i < text.size() && check_digit(input_base, text[i]); ++i) {
    value = value * static_cast<std::uint64_t>(input_base) +
            static_cast<std::uint64_t>(digit_value(text[i]));
  }
  const ScannedDigits integer_digits{value, i - digits_start <= HELD_DIGITS};
  // The rest, points and digits alike.
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (check_digit(input_base, ch)) continue;  // the usual case first
    if (ch == RADIX_POINT) {
      if (points == 0) first = i;
      if (points < 2) {
        ++points;
      } else {
        ++verdict.surplus_radix_points;
      }
      continue;
    }
    verdict.position = i;
    verdict.character = ch;
    return refuse(verdict, Refusal::DIGIT);
  }
  scan = {points + verdict.surplus_radix_points, first, integer_digits};
  return true;
}

bool check_radix_count(std::size_t radix_points, Verdict& verdict) {
  if (radix_points <= 1) return true;
  verdict.radix_points = radix_points;
  return refuse(verdict, Refusal::RADIX_POINTS);
}

bool check_text_length(std::string_view text, Verdict& verdict) {
  if (text.size() <= MAX_NUMBER_LENGTH) return true;
  verdict.length = text.size();
  return refuse(verdict, Refusal::LENGTH);
}

bool check_number(Base input_base, Base output_base, std::string_view text, Verdict& verdict,
                  NumberParts& parts) {
  if (!check_bases(input_base, output_base, verdict)) return false;
  TextScan scan;
  if (!check_number_text(input_base, text, verdict, scan)) return false;
  if (!check_radix_count(scan.radix_points, verdict)) return false;
  if (!check_text_length(text, verdict)) return false;
  parts = split_at(text, scan.first_point, scan.integer_digits);
  return true;
}

}  // namespace numerant::convert
