#include "convert/checks.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

#if NUMERANT_BY_VECTOR
// Up to 16 bytes of a text, exactly those read (two loads of fixed size
// that overlap where the count is not that size, as copy_short copies):
// byte k of the text is byte k % 8 of word k / 8 (SSE2 means x86, which is
// little-endian), every byte past the count zero.
struct TextWords {
  std::uint64_t low;
  std::uint64_t high;
};
TextWords load_words(const char* from, std::size_t count) {
  assert(count >= 1 && count <= 16);
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  if (count >= 8) {
    std::memcpy(&low, from, 8);
    if (count > 8) {
      std::memcpy(&high, from + count - 8, 8);
      high >>= 8 * (16 - count);  // its first 16 - count bytes are low's
    }
  } else if (count >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, from, 4);
    std::memcpy(&last, from + count - 4, 4);
    low = first | (std::uint64_t{last} << (8 * (count - 4)));  // the bytes both hold agree
  } else if (count >= 2) {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::memcpy(&first, from, 2);
    std::memcpy(&last, from + count - 2, 2);
    low = first | (std::uint64_t{last} << (8 * (count - 2)));
  } else {
    low = static_cast<unsigned char>(*from);
  }
  return {low, high};
}

// The multipliers that join a word's digits of a base in pairs, fours and
// eights: base * 2^8 + 1, base^2 * 2^16 + 1 and base^4 * 2^32 + 1.
struct Joins {
  std::uint64_t pairs;
  std::uint64_t fours;
  std::uint64_t eights;
};
constexpr auto JOINS = [] {
  std::array<Joins, 11> joins{};
  for (std::size_t base = 2; base <= 10; ++base) {
    const std::uint64_t b = base;
    joins[base] = {(b << 8) + 1, ((b * b) << 16) + 1, ((b * b * b * b) << 32) + 1};
  }
  return joins;
}();

// The value of the first `count` digits (0..8) of a word of digits of
// `base` (2..10), the first the most significant: pairs, then fours, then
// the eight, each multiplied up by the base's power as they join. No sum
// of a step reaches the next byte, 16 bits or 32 bits: base^2, base^4 and
// base^8 are at most 100, 10^4 and 10^8.
std::uint64_t eight_digit_value(std::uint64_t word, std::size_t count, Base base) {
  assert(count <= 8 && base <= 10);
  if (count == 0) return 0;
  const Joins& joins = JOINS[static_cast<std::size_t>(base)];
  // The digits' values (a byte below '0' borrows only from the bytes after
  // it), moved up to the end of the eight: those past the count drop out,
  // and zeros lead.
  std::uint64_t values = (word - 0x3030303030303030) << (64 - 8 * count);
  values = ((values * joins.pairs) >> 8) & 0x00FF00FF00FF00FF;
  values = ((values * joins.fours) >> 16) & 0x0000FFFF0000FFFF;
  return (values * joins.eights) >> 32;
}

// check_number_text for a text of 1 to 16 characters after its sign, in a
// base up to 10, with at most one radix point and at most 8 digits before
// it: the characters judged as one vector, and the digits before the
// point read as one word. False, and nothing written, for any other text
// (one that a character fails, too): the scan by characters then judges it
// and says where.
bool check_short_text(Base input_base, std::string_view text, std::size_t start, TextScan& scan) {
  const std::size_t count = text.size() - start;
  if (input_base > 10 || count == 0 || count > 16) return false;
  const TextWords words = load_words(text.data() + start, count);
  const __m128i bytes =
      _mm_set_epi64x(static_cast<std::int64_t>(words.high), static_cast<std::int64_t>(words.low));
  // Signed comparisons: a byte past 127 is below '0'.
  const __m128i digits =
      _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                    _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>('0' + input_base))));
  const auto digit_bits = static_cast<unsigned>(_mm_movemask_epi8(digits));
  const auto point_bits =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(RADIX_POINT))));
  // Every byte of the text a digit or a point (those past its end are
  // neither), and no second point.
  if ((digit_bits | point_bits) != (1U << count) - 1) return false;
  if ((point_bits & (point_bits - 1)) != 0) return false;
  const std::size_t before_point =
      point_bits != 0 ? static_cast<std::size_t>(std::countr_zero(point_bits)) : count;
  if (before_point > 8) return false;
  scan = {point_bits != 0 ? 1U : 0U,
          point_bits != 0 ? start + before_point : std::string_view::npos,
          {eight_digit_value(words.low, before_point, input_base), true}};
  return true;
}

#endif

bool scan_by_characters(Base input_base, std::string_view text, Verdict& verdict, TextScan& scan) {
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

}  // namespace

bool check_bases(Base input_base, Base output_base, Verdict& verdict) {
  if (!is_valid_base(input_base)) return refuse(verdict, Refusal::INPUT_BASE);
  if (!is_valid_base(output_base)) return refuse(verdict, Refusal::OUTPUT_BASE);
  return true;
}

#if NUMERANT_BY_VECTOR
bool check_number_text(Base input_base, std::string_view text, Verdict& verdict, TextScan& scan) {
  const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (check_short_text(input_base, text, start, scan)) return true;
  return check_number_text_by_characters(input_base, text, verdict, scan);
}

bool check_number_text_by_characters(Base input_base, std::string_view text, Verdict& verdict,
                                     TextScan& scan) {
  return scan_by_characters(input_base, text, verdict, scan);
}
#else
bool check_number_text(Base input_base, std::string_view text, Verdict& verdict, TextScan& scan) {
  return scan_by_characters(input_base, text, verdict, scan);
}
#endif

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
