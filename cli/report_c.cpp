// One number's report (include/numerant/run.h): the front end's own line
// for it, formatted by the very ReportLines a run writes with, and the
// engine's words for a refusal, handed over as values.
#include <numerant/run.h>

#include <cstddef>
#include <string_view>

#include "cli/front_end.hpp"
#include "cli/run_with.hpp"
#include "convert/c_verdict.hpp"
#include "convert/engine_environment.hpp"
#include "convert/line_writer.hpp"
#include "convert/write_number.hpp"

namespace numerant::cli {
namespace {

// The room beside the text: the longest pieces ("-32768" the longest
// base), the longest digits and the zero; a refused number's line is
// shorter.
constexpr std::size_t LONGEST_PIECES = sizeof "(-32768) : " - 1 + sizeof " -> (-32768) : " - 1;
static_assert(NUMERANT_REPORT_LINE_ROOM >= LONGEST_PIECES + MAX_RESULT_LENGTH + 1);
static_assert(NUMERANT_REPORT_LINE_ROOM >= sizeof "(-32768) : " + UNCONVERTED_END.size());

constexpr auto WRITE = [](Base input_base, Base output_base, std::string_view number_text, char* to,
                          std::size_t& length, Verdict& verdict) {
  return convert::write_number_in_a_call(input_base, output_base, number_text, to, length, verdict);
};

}  // namespace
}  // namespace numerant::cli

extern "C" {

int numerant_report_number(const char* input_base, const char* output_base, const char* text,
                           size_t length, char* line, size_t line_capacity, char* messages,
                           size_t messages_capacity, numerant_report* report) {
  using namespace numerant;
  using namespace numerant::cli;
  const Base input = input_base == nullptr ? Base{0} : read_base(input_base);
  const Base output = output_base == nullptr ? Base{0} : read_base(output_base);
  // An empty text as "" (never a null pointer, which the line's copy
  // would be handed).
  const std::string_view number_text =
      length == 0 ? std::string_view("") : std::string_view(text, length);
  const run_parts::ReportLines lines(input, output, WRITE);
  char room[OutputBlocks::LONGEST_REPORT];
  Verdict verdict;
  const std::size_t formatted =
      convert::in_engine_environment([&] { return lines.format(room, number_text, verdict); });
  numerant_report r{};
  r.input_base = input;
  r.output_base = output;
  r.verdict = c_interface::to_c(verdict);
  r.number_start = lines.prefix().size();
  c_interface::LineWriter out{line, line_capacity};
  if (formatted > 0) {
    out.add({room, formatted});
    r.status = NUMERANT_CONVERTED;
    r.digits_start = lines.prefix().size() + number_text.size() + lines.middle().size();
    r.digits_length = formatted - r.digits_start;
    r.verdict.result_length = r.digits_length;
  } else {
    r.status = NUMERANT_REFUSED;
    out.add(lines.prefix());
    out.add(number_text);
    out.add(UNCONVERTED_END.substr(0, UNCONVERTED_END.size() - 1));
  }
  r.line_length = out.length();
  r.messages_length = numerant_messages_line(&r.verdict, messages, messages_capacity);
  if (report != nullptr) *report = r;
  return r.status;
}

}  // extern "C"
