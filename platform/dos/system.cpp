// The DOS side of the two output streams: handles 1 and 2 through int 21h,
// each line ended as DOS text ends it (CR LF), whether the handle is a
// device (the console, NUL) or a file, and the C library's one variable the
// streams read, errno, kept here.
#include "platform/system.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/dos/dos.hpp"

namespace {
int error_number = 0;
}  // namespace

// Where the streams' errno lives: no C library is linked.
extern "C" int* __errno_location() {
  return &error_number;
}

namespace numerant::platform {
namespace {

// The bytes handed to DOS in one call: a part's text, every LF written as
// CR LF.
constexpr std::size_t STAGE = 256;

// Writes the staged bytes; false on an error or a short write (a full
// disk), which DOS reports as fewer bytes written.
bool flush(int fd, const char* staged, std::size_t length) {
  if (length == 0) return true;
  const dos::Result r =
      dos::write(static_cast<std::uint16_t>(fd), staged, static_cast<std::uint16_t>(length));
  return !r.failed && r.value == length;
}

}  // namespace

// Every part, in order, LF as CR LF. Returns the count of the caller's
// bytes written: all of them, or, where DOS stops taking bytes, those of the
// stages that went out whole; -1 with errno ENOSPC where none did, as a
// full disk is reported on other systems.
ssize_t system_write(int fd, const iovec* vectors, int count) {
  char stage[STAGE];
  std::size_t staged = 0;
  ssize_t pending = 0;  // the caller's bytes in the stage
  ssize_t written = 0;  // the caller's bytes gone out
  bool failed = false;
  for (int v = 0; v < count && !failed; ++v) {
    const auto* bytes = static_cast<const char*>(vectors[v].iov_base);
    for (std::size_t i = 0; i < vectors[v].iov_len; ++i) {
      if (staged + 2 > STAGE) {  // no room for a CR LF
        if (!flush(fd, stage, staged)) {
          failed = true;
          break;
        }
        written += pending;
        staged = 0;
        pending = 0;
      }
      if (bytes[i] == '\n') stage[staged++] = '\r';
      stage[staged++] = bytes[i];
      ++pending;
    }
  }
  if (!failed && flush(fd, stage, staged)) written += pending;
  if (written == 0 && (failed || pending != 0)) {
    errno = ENOSPC;
    return -1;
  }
  return written;
}

bool is_terminal(int fd) {
  const dos::Result r = dos::device_information(static_cast<std::uint16_t>(fd));
  return !r.failed && (r.value & dos::IS_DEVICE) != 0;
}

// DOS writes block until done: there is nothing to wait for.
void wait_until_writable(int /*fd*/) {}

}  // namespace numerant::platform
