// Copying a few bytes whose count is known only when the program runs:
// exactly those bytes, read and written, by two moves of fixed size that
// overlap where the count is not that size (no loop, no call), and past 16
// bytes by memcpy.
#pragma once

#include <cstddef>
#include <cstring>

namespace numerant::convert {

inline void copy_short(char* to, const char* from, std::size_t count) {
#if defined(__OPTIMIZE_SIZE__)
  // Where size counts more (numerant-8086 and the DOS programs), the call.
  std::memcpy(to, from, count);
#else
  if (count >= 8) {
    if (count > 16) {
      std::memcpy(to, from, count);
      return;
    }
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + count - 2, from + count - 2, 2);
  } else if (count == 1) {
    *to = *from;
  }
#endif
}

}  // namespace numerant::convert
