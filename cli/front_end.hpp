// The command-line front end: reads the two bases, converts every further
// argument in order, writes one report line per number, and returns the
// exit status.
#pragma once

#include <cstdint>
#include <numerant/convert.hpp>
#include <string_view>

#include "cli/output_blocks.hpp"
#include "cli/streams.hpp"

namespace numerant::cli {

// The error line of a refused number: this, the number, and an empty line.
constexpr std::string_view ERROR_LINE = "Error converting number ";

// The end of the report line of a refused number.
constexpr std::string_view UNCONVERTED_END = " -> ?\n";

// Written once on standard error when standard output fails for good.
constexpr std::string_view OUTPUT_FAILED =
    "Standard output could not be written: no further numbers converted.\n";

// The exit status when the help text could not be written: with no number
// on the command line no count can be 1, so it cannot be taken for one.
constexpr int HELP_NOT_WRITTEN = 1;

// The whole run over the process's arguments, the first being the
// program's own path, written to `streams`. Returns the exit status: the
// count of numbers converted whose report lines reached standard output
// whole, modulo 256; 0 after the help text. When standard output fails for
// good, OUTPUT_FAILED goes to standard error and nothing further is
// converted.
// Its numbers are converted by convert::write_number, the build's own
// (cli/run.cpp); a program that chooses its arithmetic as it starts runs
// run_with (cli/run_with.hpp) with its choice instead.
int run(int argument_count, const char* const* arguments, Streams& streams);

// A base argument as the C library reads a decimal integer: leading white
// space skipped, one optional sign, digits up to the first non-digit (none
// gives 0); no overflow check, and only the low 16 bits are kept.
Base read_base(const char* text);

// The name shown by the help: the part of the path after its last `/` or
// `\`, or the whole path when it has neither.
std::string_view program_name(std::string_view program_path);

void print_help(OutputBlocks& output, std::string_view program_path);

}  // namespace numerant::cli
