// Output as DOS text has it: every LF written as CR LF, the parts of one
// write gathered into stages of STAGE bytes, each handed to the system in
// one call. Apart from the system (a template argument), so that the tests
// run it on any machine with a stand-in that takes short or fails.
#pragma once

#include <cerrno>
#include <cstddef>

#include "platform/system.hpp"

namespace numerant::platform::dos {

inline constexpr std::size_t STAGE = 256;

// How many of the caller's bytes the first `taken` bytes of a stage hold
// whole: every LF there came with the CR put before it, and a CR taken
// without its LF leaves that line feed unwritten.
inline std::size_t whole_bytes(const char* stage, std::size_t staged, std::size_t taken) {
  std::size_t bytes = taken;
  for (std::size_t i = 0; i < taken; ++i) bytes -= stage[i] == '\n';
  if (taken < staged && stage[taken] == '\n') --bytes;
  return bytes;
}

// Writes every part, in order, LF as CR LF, through put(bytes, length),
// which returns how many bytes the system took (DOS reports a full disk as
// fewer bytes written). Returns the count of the caller's bytes written:
// all of them, or, where the system stops taking bytes, those it took
// whole, the short stage's among them; -1 with errno ENOSPC where it took
// none, as a full disk is reported on other systems.
template <class Put>
ssize_t write_with_line_ends(Put&& put, const iovec* vectors, int count) {
  char stage[STAGE];
  std::size_t staged = 0;
  ssize_t written = 0;  // the caller's bytes gone out
  bool failed = false;
  // The stage to the system: true where it took it all.
  const auto hand_over = [&] {
    const std::size_t taken = put(stage, staged);
    if (taken >= staged) {
      written += static_cast<ssize_t>(whole_bytes(stage, staged, staged));
      staged = 0;
      return true;
    }
    written += static_cast<ssize_t>(whole_bytes(stage, staged, taken));
    failed = true;
    return false;
  };
  for (int v = 0; v < count && !failed; ++v) {
    const auto* bytes = static_cast<const char*>(vectors[v].iov_base);
    for (std::size_t i = 0; i < vectors[v].iov_len; ++i) {
      if (staged + 2 > STAGE && !hand_over()) break;  // no room for a CR LF
      if (bytes[i] == '\n') stage[staged++] = '\r';
      stage[staged++] = bytes[i];
    }
  }
  if (!failed && staged > 0) hand_over();
  if (written == 0 && failed) {
    errno = ENOSPC;
    return -1;
  }
  return written;
}

}  // namespace numerant::platform::dos
