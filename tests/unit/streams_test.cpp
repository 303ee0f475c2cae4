// The output streams under a system that writes short, is interrupted,
// finds the pipe full or fails: the bytes that arrive are exactly those of
// a clean run, and the run's status counts only the lines that arrived.
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"
#include "platform/file_stream.hpp"
#include "tests/support/capture.hpp"
#include "tests/support/report_lines.hpp"

namespace numerant::cli {
namespace {

using testing::whole_success_lines;

// The stand-in for writev: how it misbehaves, and what it has seen.
struct Misbehaviour {
  std::size_t most_per_call = SIZE_MAX;  // a short write after this many bytes
  int interrupt_every = 0;               // EINTR on every n-th call
  int full_every = 0;                    // EAGAIN on every n-th call
  std::size_t fail_after = SIZE_MAX;     // ENOSPC once this many bytes have gone to fd 1
  int fail_errno = ENOSPC;
  int stalls = 0;  // this many calls, from the first, take nothing and report no error
  int calls = 0;
  std::size_t written_to_output = 0;
};
Misbehaviour misbehaviour;

ssize_t flaky_writev(int fd, const iovec* vectors, int count) {
  Misbehaviour& m = misbehaviour;
  ++m.calls;
  if (m.calls <= m.stalls) return 0;
  if (m.interrupt_every > 0 && m.calls % m.interrupt_every == 0) {
    errno = EINTR;
    return -1;
  }
  if (m.full_every > 0 && m.calls % m.full_every == 0) {
    errno = EAGAIN;
    return -1;
  }
  std::size_t budget = m.most_per_call;
  if (fd == 1) {
    if (m.written_to_output >= m.fail_after) {
      errno = m.fail_errno;
      return -1;
    }
    budget = std::min(budget, m.fail_after - m.written_to_output);
  }
  std::size_t total = 0;
  for (int i = 0; i < count && budget > 0; ++i) {
    const std::size_t taken = std::min(vectors[i].iov_len, budget);
    const ssize_t got = ::write(fd, vectors[i].iov_base, taken);
    if (got < 0) return total > 0 ? static_cast<ssize_t>(total) : -1;
    total += static_cast<std::size_t>(got);
    budget -= static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < vectors[i].iov_len) break;
  }
  if (fd == 1) m.written_to_output += total;
  return static_cast<ssize_t>(total);
}

struct RunOutcome {
  std::string out, err;
  int status;
};

RunOutcome run_with(const std::vector<std::string>& arguments, platform::SystemWrite system_write) {
  std::vector<const char*> argv{"numerant"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  testing::Capture out(1);
  testing::Capture err(2);
  ProcessStreams streams(system_write);
  const int status = run(static_cast<int>(argv.size()), argv.data(), streams);
  return {out.text(), err.text(), status};
}

std::vector<std::string> sample_arguments() {
  std::vector<std::string> arguments{"10", "3"};
  for (int i = 0; i < 400; ++i) {
    arguments.push_back(i % 9 == 4 ? "1.2.3.4." + std::to_string(i) : std::to_string(i) + ".1");
  }
  arguments.push_back(std::string(3000, '7'));  // a line longer than a block
  arguments.push_back("-0.5");
  return arguments;
}

TEST(OutputStreams, ShortWritesInterruptionsAndFullPipesChangeNothing) {
  const std::vector<std::string> arguments = sample_arguments();
  const RunOutcome clean = run_with(arguments, ::writev);
  ASSERT_GT(clean.out.size(), 10000U);
  struct Case {
    std::size_t most_per_call;
    int interrupt_every, full_every;
  };
  for (const Case c :
       {Case{1, 0, 0}, Case{7, 3, 0}, Case{100, 0, 4}, Case{511, 2, 5}, Case{SIZE_MAX, 2, 3}}) {
    misbehaviour = {};
    misbehaviour.most_per_call = c.most_per_call;
    misbehaviour.interrupt_every = c.interrupt_every;
    misbehaviour.full_every = c.full_every;
    const RunOutcome flaky = run_with(arguments, flaky_writev);
    EXPECT_TRUE(flaky.out == clean.out) << c.most_per_call << " " << c.interrupt_every;
    EXPECT_TRUE(flaky.err == clean.err) << c.most_per_call << " " << c.interrupt_every;
    EXPECT_EQ(flaky.status, clean.status);
  }
}

// Standard output failing after every possible number of bytes: what
// arrived is a prefix of the clean output, the status counts the whole
// success lines in it, and the message is written once.
TEST(OutputStreams, AFailureCountsOnlyTheLinesThatArrived) {
  const std::vector<std::string> arguments = sample_arguments();
  const RunOutcome clean = run_with(arguments, ::writev);
  for (const int error : {ENOSPC, EPIPE, EBADF, EFBIG, EIO}) {
    for (std::size_t limit = 0; limit <= clean.out.size(); limit += limit < 2048 ? 37 : 997) {
      misbehaviour = {};
      misbehaviour.fail_after = limit;
      misbehaviour.fail_errno = error;
      misbehaviour.most_per_call = 300;
      const RunOutcome failed = run_with(arguments, flaky_writev);
      ASSERT_EQ(failed.out, clean.out.substr(0, limit)) << limit;
      const bool complete = limit == clean.out.size();
      EXPECT_EQ(failed.status, whole_success_lines(failed.out) % 256) << limit;
      const std::string failure(OUTPUT_FAILED);
      const std::size_t at = failed.err.find(failure);
      EXPECT_EQ(at == std::string::npos, complete) << limit;
      if (!complete) {
        EXPECT_EQ(at + failure.size(), failed.err.size()) << "once, and last: " << limit;
        // Nothing converted after the failure: no message of a later number.
        EXPECT_TRUE(clean.err.compare(0, at, failed.err, 0, at) == 0) << limit;
      }
    }
  }
}

TEST(OutputStreams, AFailedStreamStaysFailedAndCallsNoMore) {
  misbehaviour = {};
  misbehaviour.fail_after = 0;
  testing::Capture out(1);
  platform::FileStream stream(1, flaky_writev);
  EXPECT_FALSE(stream.write({"abc"}));
  EXPECT_TRUE(stream.failed());
  const int calls = misbehaviour.calls;
  EXPECT_FALSE(stream.write({"def"}));
  EXPECT_EQ(misbehaviour.calls, calls);
  EXPECT_EQ(stream.delivered(), 0U);
  EXPECT_EQ(out.text(), "");
}

// A write that takes nothing and reports no error: a few in a row change
// nothing; a device that never takes a byte fails the stream after a
// bounded number of tries, as an error would, instead of spinning forever.
TEST(OutputStreams, WritesThatMakeNoProgress) {
  const std::vector<std::string> arguments = sample_arguments();
  const RunOutcome clean = run_with(arguments, ::writev);
  misbehaviour = {};
  misbehaviour.stalls = platform::MAX_WRITES_WITHOUT_PROGRESS - 1;
  const RunOutcome stalled = run_with(arguments, flaky_writev);
  EXPECT_TRUE(stalled.out == clean.out);
  EXPECT_EQ(stalled.status, clean.status);

  misbehaviour = {};
  misbehaviour.stalls = 1000000;
  const RunOutcome stuck = run_with(arguments, flaky_writev);
  EXPECT_EQ(stuck.out, "");
  EXPECT_EQ(stuck.status, 0);
  // Standard error never takes a byte either: its writes give up as well.
  EXPECT_LE(misbehaviour.calls, 1000 * platform::MAX_WRITES_WITHOUT_PROGRESS);
}

// More parts than one writev takes are written in order all the same.
TEST(OutputStreams, ManyPartsInOrder) {
  misbehaviour = {};
  testing::Capture out(1);
  platform::FileStream stream(1, flaky_writev);
  EXPECT_TRUE(stream.write({"a", "b", "",  "c", "d", "e", "f", "g", "h", "i", "j",
                            "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"}));
  EXPECT_EQ(stream.delivered(), 20U);
  EXPECT_EQ(out.text(), "abcdefghijklmnopqrst");
}

}  // namespace
}  // namespace numerant::cli
