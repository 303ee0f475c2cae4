// A line written into a caller's buffer of fixed capacity, for the C
// interface's texts: what does not fit is counted and dropped, and the
// line stays zero-terminated, so that a caller learns the whole length
// from a buffer too short for it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace numerant::c_interface {

class LineWriter {
 public:
  // `line` may be NULL (then `capacity` is taken as 0).
  LineWriter(char* line, std::size_t capacity)
      : line_(line), capacity_(line == nullptr ? 0 : capacity) {
    if (capacity_ > 0) line_[0] = '\0';
  }

  void add(std::string_view text) {
    if (length_ + 1 < capacity_) {
      const std::size_t room = capacity_ - 1 - length_;
      const std::size_t kept = text.size() < room ? text.size() : room;
      std::memcpy(line_ + length_, text.data(), kept);
      line_[length_ + kept] = '\0';
    }
    length_ += text.size();
  }

  // A count in decimal.
  void add_count(std::size_t count) {
    char digits[24];
    char* first = digits + sizeof digits;
    do {
      *--first = static_cast<char>('0' + count % 10);
    } while ((count /= 10) > 0);
    add({first, static_cast<std::size_t>(digits + sizeof digits - first)});
  }

  [[nodiscard]] std::size_t length() const { return length_; }

 private:
  char* line_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

}  // namespace numerant::c_interface
