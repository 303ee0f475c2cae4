#include "convert/checks.hpp"

namespace numerant::convert {
namespace {

bool is_valid_base(Base base) {
  return base >= MIN_BASE && base <= MAX_BASE;
}

Status refuse(Verdict& verdict, Refusal refusal) {
  verdict.refusal = refusal;
  return REFUSED;
}

}  // namespace

Status check_bases(Base input_base, Base output_base, Verdict& verdict) {
  if (!is_valid_base(input_base)) return refuse(verdict, Refusal::INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(verdict, Refusal::OUTPUT_BASE);
  return PASSED;
}

Status check_number_text(Base input_base, std::string_view text, Verdict& verdict,
                         RadixPoints& radix_points) {
  std::size_t points = 0;  // stops at 2: every later point is only counted as surplus
  std::size_t first = std::string_view::npos;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (check_digit(input_base, ch) == PASSED) continue;  // the usual case first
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
  radix_points = {points + verdict.surplus_radix_points, first};
  return PASSED;
}

Status check_radix_count(std::size_t radix_points, Verdict& verdict) {
  if (radix_points <= 1) return PASSED;
  verdict.radix_points = radix_points;
  return refuse(verdict, Refusal::RADIX_POINTS);
}

Status check_text_length(std::string_view text, Verdict& verdict) {
  if (text.size() <= MAX_NUMBER_LENGTH) return PASSED;
  verdict.length = text.size();
  return refuse(verdict, Refusal::LENGTH);
}

Status check_number(Base input_base, Base output_base, std::string_view text, Verdict& verdict,
                    NumberParts& parts) {
  if (check_bases(input_base, output_base, verdict) != PASSED) return REFUSED;
  RadixPoints radix_points;
  if (check_number_text(input_base, text, verdict, radix_points) != PASSED) return REFUSED;
  if (check_radix_count(radix_points.count, verdict) != PASSED) return REFUSED;
  if (check_text_length(text, verdict) != PASSED) return REFUSED;
  parts = split_at(text, radix_points.first);
  return PASSED;
}

}  // namespace numerant::convert
