// Reading a run's standard output as a script would.
#pragma once

#include <string>

namespace numerant::testing {

// Whole success lines: those that end in a line feed and are not a
// refusal (" -> ?").
inline int whole_success_lines(const std::string& out) {
  int count = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    if (out.substr(start, end - start).find(" -> ?") == std::string::npos) ++count;
  }
  return count;
}

}  // namespace numerant::testing
