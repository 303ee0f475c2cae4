// Runs a program with an exact argument vector (no shell) and collects its
// standard output, standard error and exit status, each stream in a file of
// its own, both in one file, or both on a pseudo-terminal.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

extern char** environ;

namespace numerant::testing {

struct Outcome {
  std::string out;  // standard output, or both streams when combined
  std::string err;
  int status = -1;

  bool operator==(const Outcome&) const = default;
};

// Shown in a failure as what the program wrote.
inline void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "status " << outcome.status << ", out \"" << outcome.out.substr(0, 600) << "\", err \""
      << outcome.err.substr(0, 600) << "\"";
}

enum class Capture { SEPARATE, COMBINED, TERMINAL };

inline std::string read_all(int fd) {
  std::string text;
  char chunk[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

inline int temporary_file() {
  std::FILE* file = std::tmpfile();
  const int fd = ::dup(::fileno(file));
  std::fclose(file);
  return fd;
}

// Whether programs under this emulator get the argv[0] they are given:
// qemu-user and the WASI runner (run_wasi.mjs, under node) set it with -0;
// wine hands a Windows program its own path.
inline bool emulator_sets_argv0(const std::vector<std::string>& emulator) {
  if (emulator.empty()) return true;
  for (const std::string& part : emulator) {
    if (part.find("qemu") != std::string::npos || part.find("run_wasi") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// argv[0] is `arguments[0]`, which need not be the path. With an emulator
// (qemu-user, for a cross build; wine, for a Windows one) the program runs
// through it, argv[0] set by qemu's -0 option.
inline Outcome run_program(const std::string& path, const std::vector<std::string>& arguments,
                           Capture capture = Capture::SEPARATE,
                           const std::vector<std::string>& emulator = {}) {
  std::vector<std::string> command = emulator;
  std::string program = path;
  if (!emulator.empty()) {
    program = emulator.front();
    if (emulator_sets_argv0(emulator)) {
      command.push_back("-0");
      command.push_back(arguments.empty() ? "" : arguments.front());
    }
    command.push_back(path);
    if (!arguments.empty()) command.insert(command.end(), arguments.begin() + 1, arguments.end());
  } else {
    command = arguments;
  }
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out = -1;
  int err = -1;
  int terminal = -1;
  if (capture == Capture::TERMINAL) {
    if (::openpty(&terminal, &out, nullptr, nullptr, nullptr) != 0) std::abort();
    termios raw{};
    ::tcgetattr(out, &raw);
    ::cfmakeraw(&raw);  // no "\n" to "\r\n" on the way
    ::tcsetattr(out, TCSANOW, &raw);
    err = ::dup(out);
  } else {
    out = temporary_file();
    err = capture == Capture::COMBINED ? ::dup(out) : temporary_file();
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  if (terminal >= 0) posix_spawn_file_actions_addclose(&actions, terminal);
  pid_t pid = 0;
  Outcome outcome;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);

  if (capture == Capture::TERMINAL) {
    ::close(out);
    ::close(err);
    // Read until the child has gone and the terminal is drained.
    char chunk[4096];
    for (ssize_t got; (got = ::read(terminal, chunk, sizeof chunk)) > 0;) {
      outcome.out.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(terminal);
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
  if (capture != Capture::TERMINAL) {
    outcome.out = read_all(out);
    if (capture == Capture::SEPARATE) outcome.err = read_all(err);
    ::close(out);
    ::close(err);
  }
  return outcome;
}

}  // namespace numerant::testing
