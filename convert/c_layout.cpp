// The C interface's layout, told by the engine module itself to the code
// that loads it and reads its memory directly (JavaScript has no headers):
// the sizes of its structs, where their fields lie, its limits and the
// codes of its refusals, each by name, from the compiler that built the
// module. A binding looks every one up by name when it starts, so a change
// here cannot leave it reading the wrong bytes.
//
//   for (i = 0; i < numerant_layout_count(); ++i)
//     numerant_layout_name(i), numerant_layout_value(i)
//                                        ("verdict.result_length", 24)
#include <numerant/convert.h>
#include <numerant/run.h>

#include <cstddef>
#include <cstdint>

namespace {

struct LayoutEntry {
  const char* name;
  std::size_t value;
};

constexpr LayoutEntry LAYOUT[] = {
    {"size_t.size", sizeof(std::size_t)},
    {"pointer.size", sizeof(const char*)},
    {"verdict.size", sizeof(numerant_verdict)},
    {"verdict.refusal", offsetof(numerant_verdict, refusal)},
    {"verdict.surplus_radix_points", offsetof(numerant_verdict, surplus_radix_points)},
    {"verdict.radix_points", offsetof(numerant_verdict, radix_points)},
    {"verdict.position", offsetof(numerant_verdict, position)},
    {"verdict.length", offsetof(numerant_verdict, length)},
    {"verdict.result_length", offsetof(numerant_verdict, result_length)},
    {"part_value.value", offsetof(numerant_part_value, value)},
    {"part_value.sign_exponent", offsetof(numerant_part_value, sign_exponent)},
    {"part_value.significand", offsetof(numerant_part_value, significand)},
    {"number_value.size", sizeof(numerant_number_value)},
    {"number_value.integer_part", offsetof(numerant_number_value, integer_part)},
    {"number_value.fraction_part", offsetof(numerant_number_value, fraction_part)},
    {"part_fields.size", sizeof(numerant_part_fields)},
    {"part_fields.negative", offsetof(numerant_part_fields, negative)},
    {"part_fields.biased_exponent", offsetof(numerant_part_fields, biased_exponent)},
    {"part_fields.exponent", offsetof(numerant_part_fields, exponent)},
    {"part_fields.significand", offsetof(numerant_part_fields, significand)},
    {"part_fields.zero", offsetof(numerant_part_fields, zero)},
    {"refusal_names.size", sizeof(numerant_refusal_names)},
    {"refusal_names.number", offsetof(numerant_refusal_names, number)},
    {"refusal_names.length", offsetof(numerant_refusal_names, length)},
    {"refusal_names.shown", offsetof(numerant_refusal_names, shown)},
    {"refusal_names.unit", offsetof(numerant_refusal_names, unit)},
    {"refusal_names.input_base", offsetof(numerant_refusal_names, input_base)},
    {"refusal_names.output_base", offsetof(numerant_refusal_names, output_base)},
    {"refusal_names.character", offsetof(numerant_refusal_names, character)},
    {"refusal_names.position", offsetof(numerant_refusal_names, position)},
    {"report.size", sizeof(numerant_report)},
    {"report.status", offsetof(numerant_report, status)},
    {"report.verdict", offsetof(numerant_report, verdict)},
    {"report.input_base", offsetof(numerant_report, input_base)},
    {"report.output_base", offsetof(numerant_report, output_base)},
    {"report.line_length", offsetof(numerant_report, line_length)},
    {"report.number_start", offsetof(numerant_report, number_start)},
    {"report.digits_start", offsetof(numerant_report, digits_start)},
    {"report.digits_length", offsetof(numerant_report, digits_length)},
    {"report.messages_length", offsetof(numerant_report, messages_length)},
    {"report_line_room", NUMERANT_REPORT_LINE_ROOM},
    {"messages_line_capacity", NUMERANT_MESSAGES_LINE_CAPACITY},
    {"decimal_capacity", NUMERANT_DECIMAL_CAPACITY},
    {"shown_characters", NUMERANT_SHOWN_CHARACTERS},
    {"min_base", NUMERANT_MIN_BASE},
    {"max_base", NUMERANT_MAX_BASE},
    {"max_number_length", NUMERANT_MAX_NUMBER_LENGTH},
    {"result_capacity", NUMERANT_RESULT_CAPACITY},
    {"converted", NUMERANT_CONVERTED},
    {"refused", NUMERANT_REFUSED},
    {"refusal.input-base", NUMERANT_REFUSAL_INPUT_BASE},
    {"refusal.output-base", NUMERANT_REFUSAL_OUTPUT_BASE},
    {"refusal.digit", NUMERANT_REFUSAL_DIGIT},
    {"refusal.radix-points", NUMERANT_REFUSAL_RADIX_POINTS},
    {"refusal.length", NUMERANT_REFUSAL_LENGTH},
    {"refusal.result-capacity", NUMERANT_REFUSAL_RESULT_CAPACITY},
};
constexpr std::size_t LAYOUT_COUNT = sizeof LAYOUT / sizeof LAYOUT[0];

}  // namespace

extern "C" {

// How many entries the layout has.
std::size_t numerant_layout_count() {
  return LAYOUT_COUNT;
}

// Entry `index`'s name, zero-terminated ASCII in static storage; NULL from
// numerant_layout_count() on.
const char* numerant_layout_name(std::size_t index) {
  return index < LAYOUT_COUNT ? LAYOUT[index].name : nullptr;
}

// Entry `index`'s value: a size or offset in bytes, a limit or a code; 0
// from numerant_layout_count() on.
std::size_t numerant_layout_value(std::size_t index) {
  return index < LAYOUT_COUNT ? LAYOUT[index].value : 0;
}

}  // extern "C"
