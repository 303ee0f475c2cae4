// The Windows system calls under the streams: WriteFile on the standard
// handles, which writes bytes as they are (no text mode, so a line feed is
// never turned into a carriage return and line feed).
#include "platform/system.hpp"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace numerant::platform {
namespace {

HANDLE standard_handle(int fd) {
  return ::GetStdHandle(fd == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

// The system's error as the streams read errno: a pipe whose reader has
// gone is EPIPE, anything else EIO; both are failures for good.
int error_number(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? EPIPE : EIO;
}

}  // namespace

// The parts gathered into one block, so that a message is one WriteFile (a
// message longer than the block goes in block-sized writes, in order).
ssize_t system_write(int fd, const iovec* vectors, int count) {
  constexpr std::size_t BLOCK = 4096;
  char gathered[BLOCK];
  std::size_t used = 0;
  for (int i = 0; i < count && used < BLOCK; ++i) {
    const std::size_t room = BLOCK - used;
    const std::size_t taken = vectors[i].iov_len < room ? vectors[i].iov_len : room;
    std::memcpy(gathered + used, vectors[i].iov_base, taken);
    used += taken;
  }
  const HANDLE handle = standard_handle(fd);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD written = 0;
  if (!::WriteFile(handle, gathered, static_cast<DWORD>(used), &written, nullptr)) {
    errno = error_number(::GetLastError());
    return -1;
  }
  return static_cast<ssize_t>(written);
}

bool is_terminal(int fd) {
  DWORD mode = 0;
  const HANDLE handle = standard_handle(fd);
  return ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

// Windows' standard handles block: a full pipe never refuses a write.
void wait_until_writable(int) {}

}  // namespace numerant::platform
