// The two output streams of the process, over the system's own write:
// writev(2) on POSIX systems (platform/posix/), WriteFile on Windows
// (platform/windows/).
//
// Neither buffers: every call is handed to the system in one writev, so
// that a message is never interleaved or split by us (the run collects
// standard output's blocks itself).
//
// Every byte is written, in order: a short write resumes where it stopped,
// an interruption is retried, and a full non-blocking pipe or terminal is
// waited on (poll for POLLOUT). Any other error, or a write that keeps
// taking nothing, is a failure for good: the stream says so, and drops every
// later write. Nothing here allocates; a part of any length (a 1 MiB
// argument, say) passes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#if defined(_WIN32)
namespace numerant::platform {
// The parts of one write, as POSIX's writev takes them.
struct iovec {
  void* iov_base;
  std::size_t iov_len;
};
using ssize_t = std::ptrdiff_t;
}  // namespace numerant::platform
#else
#include <sys/types.h>
#include <sys/uio.h>
#endif

namespace numerant::platform {

// A write that takes no byte and reports no error is tried again, but not
// forever: after this many in a row the stream has failed, as on an error.
// A device that never takes a byte would otherwise hold the program at full
// CPU for good.
constexpr int MAX_WRITES_WITHOUT_PROGRESS = 64;

// The system's gathering write, writev's contract: returns the bytes
// written (perhaps fewer than asked), or -1 with errno set (EINTR and EAGAIN
// mean try again). A test's stand-in writes short, is interrupted or finds
// the pipe full.
using SystemWrite = ssize_t (*)(int fd, const iovec* vectors, int count);

// The system's own: writev, or on Windows the parts gathered into one
// WriteFile on the standard handle of fd 1 or 2.
ssize_t system_write(int fd, const iovec* vectors, int count);

// Whether fd is a terminal (a console on Windows).
bool is_terminal(int fd);

// Waits until fd can take more bytes (poll for POLLOUT); returns at once if
// the system cannot say.
void wait_until_writable(int fd);

// One file descriptor, every write delivered whole or the stream failed.
class FileStream {
 public:
  explicit FileStream(int fd, SystemWrite system_write = platform::system_write)
      : fd_(fd), system_write_(system_write) {}

  // Writes every byte of the parts, in order, in as few system calls as the
  // system allows (one, as a rule). False if the stream has failed for good,
  // now or before.
  bool write(std::initializer_list<std::string_view> parts);

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] std::uint64_t delivered() const { return delivered_; }

 private:
  bool write_vectors(iovec* vectors, int count);

  int fd_;
  SystemWrite system_write_;
  bool failed_ = false;
  std::uint64_t delivered_ = 0;
};

}  // namespace numerant::platform
