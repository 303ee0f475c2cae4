#include "convert/checks.hpp"

namespace numerant::convert {
namespace {

bool is_valid_base(Base base) {
  return base >= MIN_BASE && base <= MAX_BASE;
}

bool refuse(Verdict& verdict, Refusal refusal) {
  verdict.refusal = refusal;
  return false;
}

}  // namespace

bool check_bases(Base input_base, Base output_base, Verdict& verdict) {
  if (!is_valid_base(input_base)) return refuse(verdict, Refusal::INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(verdict, Refusal::OUTPUT_BASE);
  return true;
}

bool check_number_text(Base input_base, std::string_view text, Verdict& verdict,
                       RadixPoints& radix_points) {
  std::size_t points = 0;  // stops at 2: every later point is only counted as surplus
  std::size_t first = std::string_view::npos;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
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
  radix_points = {points + verdict.surplus_radix_points, first};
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
  RadixPoints radix_points;
  if (!check_number_text(input_base, text, verdict, radix_points)) return false;
  if (!check_radix_count(radix_points.count, verdict)) return false;
  if (!check_text_length(text, verdict)) return false;
  parts = split_at(text, radix_points.first);
  return true;
}

}  // namespace numerant::convert
