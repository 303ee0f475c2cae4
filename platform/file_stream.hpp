// The two output streams of the process, over the system's own write
// (system.hpp: writev(2) on POSIX systems, WriteFile on Windows).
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

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/system.hpp"

namespace numerant::platform {

// A write that takes no byte and reports no error is tried again, but not
// forever: after this many in a row the stream has failed, as on an error.
// A device that never takes a byte would otherwise hold the program at full
// CPU for good.
constexpr int MAX_WRITES_WITHOUT_PROGRESS = 64;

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
