// A DOS command tail split into arguments, as DOS C programs split it:
// arguments are separated by spaces and tabs; a double quote starts or ends
// a quoted part, in which spaces and tabs are kept; backslashes are kept as
// they are, except before a double quote, where each pair stands for one
// backslash and an odd one left over makes the quote a character of the
// argument. `""` is an empty argument.
#pragma once

#include <cstddef>
#include <string_view>

namespace numerant::platform::dos {

// The longest path DOS passes (a drive, a 64-character directory and an
// 8.3 name fit); the longest command line taken from CMDLINE, past the
// 126 characters of a command tail; and the most arguments it can hold.
inline constexpr std::size_t MAX_PATH = 80;
inline constexpr std::size_t MAX_FULL_LINE = 1024;
inline constexpr int MAX_ARGUMENTS = static_cast<int>(MAX_FULL_LINE / 2);

// The arguments of a full command line (CMDLINE's value: the program as it
// was typed, then its arguments), where it is the line whose first
// characters DOS passed as the tail: what follows the program's word, if
// the tail is its start; empty where it is not (another program's line,
// left in the environment).
inline std::string_view full_line_arguments(std::string_view line, std::string_view tail) {
  std::size_t i = 0;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (i < line.size() && blank(line[i])) ++i;
  while (i < line.size() && !blank(line[i])) ++i;
  line.remove_prefix(i);
  return line.substr(0, tail.size()) == tail ? line : std::string_view();
}

// Splits tail into at most max_arguments arguments: their texts, each ended
// by a zero byte, in text (which must hold tail.size() + 1 bytes, the most
// the arguments and their ends can take), and their starts in pointers.
// Returns the count.
inline int split_command_tail(std::string_view tail, char* text, char** pointers,
                              int max_arguments) {
  std::size_t i = 0;
  char* out = text;
  int count = 0;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (count < max_arguments) {
    while (i < tail.size() && blank(tail[i])) ++i;
    if (i == tail.size()) break;
    pointers[count++] = out;
    bool quoted = false;
    while (i < tail.size() && (quoted || !blank(tail[i]))) {
      std::size_t backslashes = 0;
      while (i < tail.size() && tail[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < tail.size() && tail[i] == '"') {
        for (std::size_t b = 0; b < backslashes / 2; ++b) *out++ = '\\';
        if (backslashes % 2 == 1) {
          *out++ = '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        for (std::size_t b = 0; b < backslashes; ++b) *out++ = '\\';
        if (i < tail.size() && (quoted || !blank(tail[i]))) *out++ = tail[i++];
      }
    }
    *out++ = 0;
  }
  return count;
}

}  // namespace numerant::platform::dos
