/*
 * Reads a base argument and writes the help text, whose pieces go through OutputBlocks and may
 * stay held there until its flush.
 */
#include "cli/front_end.hpp"

#include "cli/run_with.hpp"

namespace numerant::cli {
namespace {

bool is_white_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

Base read_base(const char* text) {
  while (is_white_space(*text)) ++text;
  // Noted before the sign is stepped over; a second sign ends the digits, so "+-5" gives 0.
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  // Unsigned arithmetic wraps, and the low 16 bits of the wrapped value are
  // those of the true one, however many digits there are.
  std::uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // The product stays below 2^20, so only the cast drops bits: "65546" reaches 6554 * 10 + 6 =
    // 65546 and is kept as 10.
    value = static_cast<std::uint16_t>(value * 10U + static_cast<unsigned>(*text - '0'));
  }
  // Negated modulo 2^16: "-65526" gives 10.
  if (negative) value = static_cast<std::uint16_t>(0U - value);
  return static_cast<Base>(value);
}

// The result views the caller's characters; a path ending in a separator gives an empty name.
std::string_view program_name(std::string_view program_path) {
  const std::size_t separator = program_path.find_last_of("/\\");
  if (separator != std::string_view::npos) program_path.remove_prefix(separator + 1);
  return program_path;
}

// Write results are not returned: after a failure, flush on `output` gives false.
void print_help(OutputBlocks& output, std::string_view program_path) {
  const std::string_view name = program_name(program_path);
  output.write({"numerant ", VERSION, "\n",
                "Converts numbers, sign and fraction included, between any two bases "
                "from 2 to 36.\n\n"});
  output.write({"Usage : ", name,
                " [Input base] [Output Base] [[Number 1]...]\n"
                "        Input Base and Output Base must be supplied in Base 10\n\n"
                "        Eg. To convert 14.5 and 2.25 from base 10 to base 2 type:\n\n"
                "            ",
                name, " 10 2 14.5 2.25\n"});
}

}  // namespace numerant::cli
