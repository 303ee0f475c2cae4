#include "convert/checks.hpp"

#include <algorithm>

namespace numerant::convert {
namespace {

bool is_valid_base(Base base) {
  return base >= MIN_BASE && base <= MAX_BASE;
}

Status refuse(Verdict& verdict, Refusal refusal) {
  verdict.refusal = refusal;
  return REFUSED;
}

// check_number_text, which also gives the number of radix points in the text
// when it passes it (having then read all of it): the count that
// check_radix_count takes.
Status scan_number_text(Base input_base, std::string_view text, Verdict& verdict,
                        std::size_t& radix_points) {
  std::size_t points = 0;  // stops at 2: every later point is only counted as surplus
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (check_digit(input_base, ch) == PASSED) continue;  // the usual case first
    if (ch == RADIX_POINT) {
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
  radix_points = points + verdict.surplus_radix_points;
  return PASSED;
}

Status refuse_radix_points(std::size_t points, Verdict& verdict) {
  if (points <= 1) return PASSED;
  verdict.radix_points = points;
  return refuse(verdict, Refusal::RADIX_POINTS);
}

}  // namespace

Status check_bases(Base input_base, Base output_base, Verdict& verdict) {
  if (!is_valid_base(input_base)) return refuse(verdict, Refusal::INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(verdict, Refusal::OUTPUT_BASE);
  return PASSED;
}

Status check_number_text(Base input_base, std::string_view text, Verdict& verdict) {
  std::size_t radix_points = 0;
  return scan_number_text(input_base, text, verdict, radix_points);
}

Status check_radix_count(std::string_view text, Verdict& verdict) {
  return refuse_radix_points(
      static_cast<std::size_t>(std::count(text.begin(), text.end(), RADIX_POINT)), verdict);
}

Status check_text_length(std::string_view text, Verdict& verdict) {
  if (text.size() <= MAX_NUMBER_LENGTH) return PASSED;
  verdict.length = text.size();
  return refuse(verdict, Refusal::LENGTH);
}

// One pass over the text for the characters and the radix points.
Status check_number(Base input_base, Base output_base, std::string_view text, Verdict& verdict) {
  if (check_bases(input_base, output_base, verdict) != PASSED) return REFUSED;
  std::size_t radix_points = 0;
  if (scan_number_text(input_base, text, verdict, radix_points) != PASSED) return REFUSED;
  if (refuse_radix_points(radix_points, verdict) != PASSED) return REFUSED;
  return check_text_length(text, verdict);
}

}  // namespace numerant::convert
