// Fuzz target: convert_number on arbitrary bytes with arbitrary 16-bit
// bases, checking what must hold of every conversion, not only that it
// does not crash.
//
// Input: two bytes of input base, two of output base (little-endian), then
// the number text (any bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numerant/convert.hpp>
#include <numerant/messages.hpp>
#include <string>
#include <string_view>

#include "arithmetic/extended.hpp"
#include "convert/checks.hpp"
#include "convert/conversion.hpp"

namespace {

using namespace numerant;
using namespace numerant::convert;
using namespace numerant::arithmetic;

// Aborts instead of returning an error, so the fuzzer keeps the input as a crash; unlike assert,
// it still works under NDEBUG.
void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

// Whether the checks accept the text, judged here from its characters
// alone, without the checks' code.
bool accepted(Base input_base, Base output_base, std::string_view text) {
  if (input_base < 2 || input_base > 36 || output_base < 2 || output_base > 36) return false;
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A sign is skipped only in front; a later one falls through to the digit test below.
    if (i == 0 && (c == '+' || c == '-')) continue;
    if (c == '.') {
      ++points;
      continue;
    }
    const DigitValue value = digit_value(c);
    if (value < 0 || value >= input_base) return false;
  }
  // Empty text, a lone sign and a lone point all pass. The length counts sign and point too: 81
  // characters are accepted, 82 are not.
  return points <= 1 && text.size() <= MAX_NUMBER_LENGTH;
}

// The verdict a refused text must get, judged the same way.
void check_verdict(const Verdict& verdict, Base input_base, Base output_base,
                   std::string_view text) {
  if (input_base < 2 || input_base > 36) {
    require(verdict.refusal == Refusal::INPUT_BASE, "a bad input base is judged first");
    return;
  }
  if (output_base < 2 || output_base > 36) {
    require(verdict.refusal == Refusal::OUTPUT_BASE, "then a bad output base");
    return;
  }
  if (verdict.refusal == Refusal::DIGIT) {
    // The bound is tested first, so a wrong position fails here before it can index past the text.
    require(verdict.position < text.size() && text[verdict.position] == verdict.character,
            "the refused character is where the verdict says");
    const DigitValue value = digit_value(verdict.character);
    require(value < 0 || value >= input_base ||
                ((verdict.character == '+' || verdict.character == '-') && verdict.position > 0),
            "the refused character is no digit of the base");
  } else if (verdict.refusal == Refusal::RADIX_POINTS) {
    // Two points give a surplus of 0, three a surplus of 1. Requiring at least two first keeps the
    // subtraction below from going under zero.
    require(verdict.radix_points >= 2 &&
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '.')) ==
                    verdict.radix_points,
            "the radix points counted");
    require(verdict.surplus_radix_points == verdict.radix_points - 2,
            "every point after the second is surplus");
  } else {
    // Both bases are known to be good here, so a verdict that still blames a base fails too.
    require(verdict.refusal == Refusal::LENGTH && verdict.length == text.size() &&
                text.size() > MAX_NUMBER_LENGTH,
            "otherwise only the length");
  }
  // Each surplus point raises the number of messages demanded: four points have a surplus of 2 and
  // need at least three messages.
  require(message_count(verdict) > verdict.surplus_radix_points, "a refusal has a message");
}

bool is_result_char(char c) {
  // '#' is allowed in general; check_result rules it out where the values are small enough.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '#';
}

void check_result(std::string_view result, Base input_base, Base output_base,
                  std::string_view text) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char c = result[i];
    if (c == '-') {
      require(i == 0, "a '-' only in front");
    } else if (c == '.') {
      ++points;
    } else {
      require(is_result_char(c), "only digits, letters and '#'");
    }
  }
  require(points <= 1, "at most one radix point");
  // Emptiness is tested first because back() on an empty view is undefined.
  require(!result.empty() && result.back() != '.', "no radix point without fraction digits");

  // While the values stay where the arithmetic is exact enough, every digit
  // is a digit of the output base.
  const std::size_t point = text.find('.');
  const std::string_view integer_text = text.substr(0, point);
  // Without a point, npos + 1 would wrap to 0 and read the whole text as the fraction, hence the
  // separate case.
  const std::string_view fraction_text =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const double integer = convert::integer_value<Extended>(input_base, integer_text);
  const double fraction = convert::fraction_value<Extended>(input_base, fraction_text);
  // The integer bound is 2^53. The fraction can round up to 1.0: after 53 ones in base 2 the sum
  // is 1 - 2^-53, and the 54th lands halfway to 1 and rounds to even. Such inputs skip the digit
  // check.
  if (integer > -9007199254740992.0 && integer < 9007199254740992.0 && fraction < 1.0) {
    for (char c : result) {
      if (c == '-' || c == '.') continue;
      require(c != '#' && digit_value(c) < output_base, "every digit below the output base");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exactly four bytes are enough: they leave an empty number text, which is a case worth running.
  if (size < 4) return 0;
  // The low byte comes first: 0x24 0x00 makes 36, the largest base accepted.
  const auto input_base = static_cast<Base>(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
  const auto output_base = static_cast<Base>(static_cast<std::uint16_t>(data[2] | (data[3] << 8)));
  // The view borrows the fuzzer's buffer, with no terminator, and NUL bytes inside it count as
  // characters.
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  ResultText result;
  // No result may contain the byte 1, so this marker shows whether a refusal wrote anything.
  result.assign("\x01untouched");
  Verdict verdict;
  const Status status = convert_number(input_base, output_base, text, result, verdict);
  require(status == CONVERTED || status == REFUSED, "status 0 or 1");
  require(status == verdict.status(), "the verdict agrees with the status");
  require((status == CONVERTED) == (message_count(verdict) == 0), "messages exactly when refused");

  const bool should_convert = accepted(input_base, output_base, text);
  // Equality catches both errors, a good text refused and a bad one converted.
  require((status == CONVERTED) == should_convert, "converted exactly when the checks accept");
  if (status == REFUSED) {
    require(result.view() == "\x01untouched", "a refusal leaves the result");
    check_verdict(verdict, input_base, output_base, text);
    return 0;
  }
  // Reached only for accepted input, so the bases are within the 2 to 36 that the power table
  // requires.
  check_result(result.view(), input_base, output_base, text);

  ResultText again;
  // A second run would expose state carried from one conversion to the next, such as a kept row of
  // powers.
  require(convert_number(input_base, output_base, text, again) == CONVERTED &&
              again.view() == result.view(),
          "the same text converts the same way twice");

  ResultText soft;
  // The verdict is reused here, its first contents having been checked above.
  require(convert::convert_number_with<SoftExtended>(input_base, output_base, text, soft,
                                                     verdict) == CONVERTED &&
              soft.view() == result.view(),
          "the software arithmetic gives the same digits");
#if NUMERANT_LONG_DOUBLE_IS_X87
  // Compared with the same result as the software run, so all the arithmetics must agree digit for
  // digit.
  ResultText hardware;
  require(convert::convert_number_with<HardwareExtended>(input_base, output_base, text, hardware,
                                                         verdict) == CONVERTED &&
              hardware.view() == result.view(),
          "the x87 gives the same digits");
#endif
  return 0;
}
