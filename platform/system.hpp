// The system's side of the two output streams: its gathering write,
// writev(2) on POSIX systems (platform/posix/), WriteFile on Windows
// (platform/windows/); whether a stream is a terminal; and the wait for a
// full pipe. FileStream (file_stream.hpp) writes through them.
#pragma once

#include <cstddef>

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

}  // namespace numerant::platform
