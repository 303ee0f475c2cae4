// A text of fixed capacity, held with its terminator in a plain array.
//
// Every text the converter builds lives in one of these: no text ever
// allocates, and writing past the capacity is a contract violation that the
// asserts catch in test builds. Callers size their texts so that it cannot
// happen (see the capacities in convert.hpp).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace numerant {

template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t CAPACITY = Capacity;

  FixedText() { clear(); }

  void clear() {
    size_ = 0;
    chars_[0] = '\0';
  }

  // Replaces the contents. Requires: text.size() <= CAPACITY.
  void assign(std::string_view text) {
    clear();
    append(text);
  }

  // Requires: size() + text.size() <= CAPACITY.
  void append(std::string_view text) {
    assert(text.size() <= CAPACITY - size_);
    std::memcpy(chars_ + size_, text.data(), text.size());
    size_ += text.size();
    chars_[size_] = '\0';
  }

  // Requires: size() < CAPACITY.
  void push_back(char c) {
    assert(size_ < CAPACITY);
    chars_[size_++] = c;
    chars_[size_] = '\0';
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] const char* c_str() const { return chars_; }
  [[nodiscard]] std::string_view view() const { return {chars_, size_}; }

 private:
  char chars_[Capacity + 1];
  std::size_t size_;
};

}  // namespace numerant
