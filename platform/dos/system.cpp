// The DOS side of the two output streams: handles 1 and 2 through int 21h,
// each line ended as DOS text ends it (CR LF), whether the handle is a
// device (the console, NUL) or a file, and the C library's one variable the
// streams read, errno, kept here.
#include "platform/system.hpp"

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos.hpp"
#include "platform/dos/line_ends.hpp"

namespace {
int error_number = 0;
}  // namespace

// Where the streams' errno lives: no C library is linked.
extern "C" int* __errno_location() {
  return &error_number;
}

namespace numerant::platform {

ssize_t system_write(int fd, const iovec* vectors, int count) {
  const auto put = [fd](const char* bytes, std::size_t length) {
    const dos::Result r =
        dos::write(static_cast<std::uint16_t>(fd), bytes, static_cast<std::uint16_t>(length));
    return r.failed ? std::size_t{0} : std::size_t{r.value};
  };
  return dos::write_with_line_ends(put, vectors, count);
}

bool is_terminal(int fd) {
  const dos::Result r = dos::device_information(static_cast<std::uint16_t>(fd));
  return !r.failed && (r.value & dos::IS_DEVICE) != 0;
}

// DOS writes block until done: there is nothing to wait for.
void wait_until_writable(int /*fd*/) {}

}  // namespace numerant::platform
