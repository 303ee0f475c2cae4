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
// threads: "ShellExecuteEx failed" on standard output, status 1), the Linux
// loader under wine fails an assertion as wine exits ("Inconsistency
// detected by ld.so" added to standard error, which no Windows program can
// print), or wine faults in its own code and starts its debugger ("wine:
// Unhandled page fault on read access to 0000000000000008 at address
// 000000031CAA2391 ..., starting debugger...", once in about 30 starts of
// one command line under load). Those, and only those, are runs to try
// again, and only under wine: a program that writes a wrong byte, or exits
// with the wrong status, is reported at once. (A program that itself faults
// under wine prints the debugger's message too, every time: it is tried
// three times and then reported.) A fourth failure, a start that ends
// before the program runs because an address wine maps at a fixed place was
// already taken (status 1, nothing on either stream under WINEDEBUG=-all),
// is not retried but prevented: wine.sh runs wine with the address space
// laid out without randomization.
inline bool wine_failed_around_it(const std::vector<std::string>& through, const Outcome& outcome) {
  if (through.empty() || through.front().find("wine") == std::string::npos) return false;
  const auto either_stream_has = [&](const char* text) {
    return outcome.err.find(text) != std::string::npos ||
           outcome.out.find(text) != std::string::npos;
  };
  return (outcome.status == 1 && outcome.out.find("ShellExecuteEx failed") != std::string::npos) ||
         either_stream_has("Inconsistency detected by ld.so") ||
         either_stream_has("wine client error:") ||
         (either_stream_has("wine: Unhandled page fault") &&
          either_stream_has("starting debugger"));
}

// How many times a program under wine is started at most for one outcome.
inline constexpr int WINE_TRIES = 3;

// Runs `path` through `through` (an emulator, or none), again where wine
// failed around it; `tries`, when given, is set to the starts it took.
inline Outcome run_through(const std::vector<std::string>& through, const std::string& path,
                           const std::vector<std::string>& arguments,
                           Capture capture = Capture::SEPARATE, int* tries = nullptr) {
  Outcome outcome = run_program(path, arguments, capture, through);
  int started = 1;
  for (; started < WINE_TRIES && wine_failed_around_it(through, outcome); ++started) {
    outcome = run_program(path, arguments, capture, through);
  }
  if (tries != nullptr) *tries = started;
  return outcome;
}

// Runs a program under test (argv[0] is arguments[0] where the emulator
// allows it).
inline Outcome run_numerant(const std::string& path, const std::vector<std::string>& arguments,
                            Capture capture = Capture::SEPARATE) {
  return run_through(emulator(), path, arguments, capture);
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
