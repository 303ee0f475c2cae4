// The POSIX system calls under the streams.
#include "platform/system.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace numerant::platform {

ssize_t system_write(int fd, const iovec* vectors, int count) {
  return ::writev(fd, vectors, count);
}

bool is_terminal(int fd) {
  return ::isatty(fd) == 1;
}

// An error of poll itself, or a descriptor poll finds broken, leaves the
// next write to report it.
void wait_until_writable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace numerant::platform
