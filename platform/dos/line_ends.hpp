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

// Writes every part, in order, LF as CR LF, through put(bytes, length),
// which says whether the system took all the bytes (DOS reports a full
// disk as fewer bytes written). Returns the count of the caller's bytes
// written: all of them, or, where the system stops taking bytes, those of
// the stages that went out whole; -1 with errno ENOSPC where none did, as a
// full disk is reported on other systems.
template <class Put>
ssize_t write_with_line_ends(Put&& put, const iovec* vectors, int count) {
  char stage[STAGE];
  std::size_t staged = 0;
  ssize_t pending = 0;  // the caller's bytes in the stage
  ssize_t written = 0;  // the caller's bytes gone out
  bool failed = false;
  for (int v = 0; v < count && !failed; ++v) {
    const auto* bytes = static_cast<const char*>(vectors[v].iov_base);
    for (std::size_t i = 0; i < vectors[v].iov_len; ++i) {
      if (staged + 2 > STAGE) {  // no room for a CR LF
        if (!put(stage, staged)) {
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
  if (!failed && (staged == 0 || put(stage, staged))) written += pending;
  if (written == 0 && (failed || pending != 0)) {
    errno = ENOSPC;
    return -1;
  }
  return written;
}

}  // namespace numerant::platform::dos
