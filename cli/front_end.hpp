// The command-line front end: reads the two bases, converts every further
// argument in order, writes one report line per number, and returns the
// exit status.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/convert.hpp"

namespace numerant {

constexpr std::string_view VERSION = "1.0.0";

// The error line of a refused number: this, the number, and an empty line.
constexpr std::string_view ERROR_LINE = "Error converting number ";

// The whole run over the process's arguments, the first being the
// program's own path. Returns the exit status: the count of numbers
// converted, modulo 256, or 0 after the help text.
int run(int argument_count, const char* const* arguments);

// A base argument as the C library reads a decimal integer: leading white
// space skipped, one optional sign, digits up to the first non-digit (none
// gives 0); no overflow check, and only the low 16 bits are kept.
Base read_base(const char* text);

// The name shown by the help: the part of the path after its last `/` or
// `\`, or the whole path when it has neither.
std::string_view program_name(std::string_view program_path);

void print_help(std::string_view program_path);
void report_converted(Base input_base, Base output_base, std::string_view number_text,
                      std::string_view result);
void report_unconverted(Base input_base, std::string_view number_text);

}  // namespace numerant
