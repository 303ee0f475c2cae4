// The programs when standard output fails or pushes back: a full device, a
// closed stream, a file-size limit, a reader that goes away, and streams
// left non-blocking by the parent. The status never counts a line the
// reader did not get, and a slow non-blocking reader still gets every byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/front_end.hpp"
#include "tests/e2e/programs.hpp"
#include "tests/support/report_lines.hpp"

namespace numerant {
namespace {

using testing::whole_success_lines;

using testing::base_name;
using testing::executables;
using testing::read_all;
using testing::temporary_file;

const std::string FAILED(cli::OUTPUT_FAILED);

// Starts a program under test (through the emulator of a cross build) from
// a shell that first runs `setup` (ulimit, trap, redirections), with
// standard output and standard error on `out` and `err` (-1: left as they
// are). A shell rather than a fork: the emulator cannot be forked safely.
pid_t start(const std::string& path, const std::vector<std::string>& arguments,
            const std::string& setup, int out, int err, int close_in_child = -1) {
  const std::vector<std::string>& emulator = testing::emulator();
  std::vector<std::string> command{"/bin/sh", "-c", setup + "\nexec \"$@\"", "sh"};
  command.insert(command.end(), emulator.begin(), emulator.end());
  if (testing::emulator_sets_argv0(emulator) && !emulator.empty()) {
    command.push_back("-0");
    command.push_back(path);
  }
  command.push_back(path);
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
  if (close_in_child >= 0) posix_spawn_file_actions_addclose(&actions, close_in_child);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or 1000 + the signal that ended the program.
int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

std::vector<std::string> numbers(int count, bool with_refusals) {
  std::vector<std::string> arguments{"10", "2"};
  for (int i = 0; i < count; ++i) {
    arguments.push_back(with_refusals && i % 7 == 3 ? std::to_string(i) + "Z" : std::to_string(i));
  }
  return arguments;
}

struct FailureCase {
  const char* what;
  const char* setup;  // the shell's redirection of standard output
};

// Standard output that cannot be written at all: one message, no count.
TEST(OutputFailure, NothingDeliveredCountsNothing) {
  const FailureCase cases[] = {
      {"to /dev/full", "exec >/dev/full"},
      {"closed", "exec >&-"},
      {"read-only", "exec 1</dev/null"},
  };
  for (const std::string& path : executables()) {
    for (const FailureCase& c : cases) {
      if (testing::programs_under_node() && std::string_view(c.what) == "closed") continue;
      for (const auto& arguments : {numbers(2, false), numbers(3000, true)}) {
        const int err = temporary_file();
        const int status = wait_for(start(path, arguments, c.setup, -1, err));
        const std::string messages = read_all(err);
        ::close(err);
        EXPECT_EQ(status, 0) << base_name(path) << " " << c.what;
        ASSERT_GE(messages.size(), FAILED.size()) << base_name(path) << " " << c.what;
        EXPECT_EQ(messages.substr(messages.size() - FAILED.size()), FAILED)
            << base_name(path) << " " << c.what;
        EXPECT_EQ(messages.find(FAILED), messages.size() - FAILED.size())
            << "the message once, last: " << base_name(path) << " " << c.what;
      }
      // The help text too: its status is 1, which no count can be here.
      const int err = temporary_file();
      const int status = wait_for(start(path, {"10"}, c.setup, -1, err));
      EXPECT_EQ(status, cli::HELP_NOT_WRITTEN) << base_name(path) << " " << c.what;
      EXPECT_EQ(read_all(err), FAILED) << base_name(path) << " " << c.what;
      ::close(err);
    }
  }
}

// A file-size limit (SIGXFSZ ignored, so that the write fails with EFBIG)
// cuts the file: the status is the number of whole
// success lines in it, and the conversion stops there.
TEST(OutputFailure, FileSizeLimitCountsTheLinesInTheFile) {
  for (const std::string& path : executables()) {
    const int out = temporary_file();
    const int err = temporary_file();
    // 16 blocks of 512 bytes.
    const int status =
        wait_for(start(path, numbers(2000, true), "ulimit -f 16; trap '' XFSZ", out, err));
    const std::string file = read_all(out);
    const std::string messages = read_all(err);
    ::close(out);
    ::close(err);
    EXPECT_EQ(file.size(), 8192U) << base_name(path);
    EXPECT_EQ(status, whole_success_lines(file) % 256) << base_name(path);
    EXPECT_EQ(messages.substr(messages.size() - FAILED.size()), FAILED) << base_name(path);
    // Nothing was converted after the failure: the last refusal reported is
    // one whose line could still have gone into the file's last block.
    const std::size_t last_error = messages.rfind("Error converting number ");
    ASSERT_NE(last_error, std::string::npos);
    const int last_refused = std::stoi(messages.substr(last_error + 24));
    EXPECT_LT(last_refused, 8192 / 16 + 64) << base_name(path);
  }
}

// A file-size limit with SIGXFSZ at its default, as every shell leaves it:
// the signal ends the program, as SIGPIPE's does (above the limit's first
// write; nothing is said), and what reached the file is the lines before.
TEST(OutputFailure, FileSizeLimitsSignalEndsTheProgram) {
  if (testing::FOREIGN_PROGRAMS || testing::programs_under_node()) {
    GTEST_SKIP() << "the signal is the native programs' (an emulator or node may take it)";
  }
  for (const std::string& path : executables()) {
    const int out = temporary_file();
    const int err = temporary_file();
    const int status =
        wait_for(start(path, numbers(2000, true), "ulimit -f 16; trap - XFSZ", out, err));
    const std::string file = read_all(out);
    const std::string messages = read_all(err);
    ::close(out);
    ::close(err);
    EXPECT_EQ(status, 1000 + SIGXFSZ) << base_name(path);
    EXPECT_EQ(file.size(), 8192U) << base_name(path);
    EXPECT_EQ(messages.find(FAILED), std::string::npos) << base_name(path);
  }
}

// A reader that goes away: with SIGPIPE ignored, the message and a count
// below the total; with SIGPIPE at its default, the signal ends the program.
TEST(OutputFailure, ReaderThatGoesAway) {
  for (const std::string& path : executables()) {
    for (const bool ignore : {true, false}) {
      int pipe_ends[2];
      ASSERT_EQ(::pipe(pipe_ends), 0);
      const int err = temporary_file();
      // Some 100 KB of lines, more than a pipe holds.
      const pid_t pid = start(path, numbers(3000, false), ignore ? "trap '' PIPE" : "trap - PIPE",
                              pipe_ends[1], err, pipe_ends[0]);
      ::close(pipe_ends[1]);
      char chunk[1000];
      ASSERT_GT(::read(pipe_ends[0], chunk, sizeof chunk), 0);
      ::close(pipe_ends[0]);
      const int status = wait_for(pid);
      const std::string messages = read_all(err);
      ::close(err);
      // Windows has no SIGPIPE, nor has WASI (whose runtime, node, ignores
      // it): there the write fails, as with it ignored.
      if (ignore || testing::FOREIGN_PROGRAMS || testing::programs_under_node()) {
        EXPECT_LT(status, 1000) << base_name(path);
        EXPECT_EQ(messages, FAILED) << base_name(path);
      } else {
        EXPECT_EQ(status, 1000 + SIGPIPE) << base_name(path);
        EXPECT_EQ(messages, "") << base_name(path);
      }
    }
  }
}

// Reads a pipe slowly to its end, so that a non-blocking writer finds it full.
std::string read_slowly(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return text;
}

// A stream left non-blocking on a slowly read pipe gets every byte, in
// order, exactly as a file does.
TEST(NonBlockingStreams, EveryByteArrivesInOrder) {
  const std::vector<std::string> arguments = numbers(6000, true);
  for (const std::string& path : executables()) {
    const int file_out = temporary_file();
    const int file_err = temporary_file();
    const int reference_status = wait_for(start(path, arguments, "", file_out, file_err));
    const std::string reference[2] = {read_all(file_out), read_all(file_err)};
    ::close(file_out);
    ::close(file_err);
    ASSERT_GT(reference[0].size(), 150000U) << reference[1].substr(0, 300);
    ASSERT_GT(reference[1].size(), 80000U);  // past a pipe's 64 KiB
    for (const int stream : {1, 2}) {
      int pipe_ends[2];
      ASSERT_EQ(::pipe(pipe_ends), 0);
      ::fcntl(pipe_ends[1], F_SETFL, ::fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
      const int other = temporary_file();
      const pid_t pid = stream == 1 ? start(path, arguments, "", pipe_ends[1], other, pipe_ends[0])
                                    : start(path, arguments, "", other, pipe_ends[1], pipe_ends[0]);
      ::close(pipe_ends[1]);
      const std::string piped = read_slowly(pipe_ends[0]);
      ::close(pipe_ends[0]);
      const int status = wait_for(pid);
      const std::string rest = read_all(other);
      ::close(other);
      EXPECT_EQ(status, reference_status) << base_name(path) << " stream " << stream;
      EXPECT_TRUE(piped == reference[stream - 1])
          << base_name(path) << " stream " << stream << ": " << piped.size() << " of "
          << reference[stream - 1].size() << " bytes";
      EXPECT_TRUE(rest == reference[2 - stream]) << base_name(path) << " stream " << stream;
    }
  }
}

}  // namespace
}  // namespace numerant
