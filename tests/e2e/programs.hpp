// The programs under test, as the build names them: their paths and, in a
// cross build, the emulator that runs them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace numerant::testing {

inline std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream list(text);
  for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
  return parts;
}

// numerant-8086, numerant-186 and numerant-287, those that are built.
inline std::vector<std::string> executables() {
  return split_list(NUMERANT_EXECUTABLES);
}

inline const std::vector<std::string>& emulator() {
  static const std::vector<std::string> list = split_list(NUMERANT_EMULATOR);
  return list;
}

// wine itself now and then fails around a program, under load: its
// launcher does not start it at all (seen once in 4,000 starts from 8
// threads: "ShellExecuteEx failed" on standard output, status 1), or the
// Linux loader under wine fails an assertion as wine exits ("Inconsistency
// detected by ld.so" added to standard error, which no Windows program can
// print). Those, and only those, are runs to try again.
inline bool wine_failed_around_it(const Outcome& outcome) {
  const std::vector<std::string>& through = emulator();
  if (through.empty() || through.front().find("wine") == std::string::npos) return false;
  return (outcome.status == 1 && outcome.out.find("ShellExecuteEx failed") != std::string::npos) ||
         outcome.err.find("Inconsistency detected by ld.so") != std::string::npos ||
         outcome.out.find("Inconsistency detected by ld.so") != std::string::npos;
}

// Runs a program under test (argv[0] is arguments[0] where the emulator
// allows it).
inline Outcome run_numerant(const std::string& path, const std::vector<std::string>& arguments,
                            Capture capture = Capture::SEPARATE) {
  Outcome outcome = run_program(path, arguments, capture, emulator());
  for (int again = 0; again < 2 && wine_failed_around_it(outcome); ++again) {
    outcome = run_program(path, arguments, capture, emulator());
  }
  return outcome;
}

// The programs of another system (Windows, under wine), whose C runtime
// hands them their arguments in its own code page, and whose argv[0] and
// terminal are its own.
#ifndef NUMERANT_E2E_FOREIGN
#define NUMERANT_E2E_FOREIGN 0
#endif
inline constexpr bool FOREIGN_PROGRAMS = NUMERANT_E2E_FOREIGN != 0;

// The programs are WASI commands run by node (run_wasi.mjs), which opens
// /dev/null over a closed standard stream before any program starts.
inline bool programs_under_node() {
  for (const std::string& part : emulator()) {
    if (part.find("run_wasi") != std::string::npos) return true;
  }
  return false;
}

// A command line as one text, for failure messages.
inline std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + a;
  return text;
}

inline std::string base_name(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace numerant::testing
