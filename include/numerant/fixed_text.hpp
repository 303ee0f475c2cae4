// A text of fixed capacity, held with its terminator in a plain array.
//
// Every text the converter builds lives in one of these: no text ever
// allocates. Writing past the capacity is refused in every build, not only
// in those with asserts: the text is left as it was and the call returns
// false. The engine sizes its texts so that this cannot happen (see the
// capacities in convert.hpp); a caller's own texts get the same guarantee.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace numerant {

template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t CAPACITY = Capacity;

  constexpr FixedText() { clear(); }

  constexpr void clear() {
    size_ = 0;
    chars_[0] = '\0';
  }

  // Replaces the contents; false, and the text unchanged, when `text` is
  // longer than CAPACITY.
  constexpr bool assign(std::string_view text) {
    if (text.size() > CAPACITY) return false;
    clear();
    return append(text);
  }

  // False, and the text unchanged, when the result would pass CAPACITY.
  constexpr bool append(std::string_view text) {
    if (text.size() > CAPACITY - size_) return false;
    std::char_traits<char>::copy(chars_ + size_, text.data(), text.size());
    size_ += text.size();
    chars_[size_] = '\0';
    return true;
  }

  // Replaces the contents with what `write(chars, CAPACITY)` writes at
  // `chars`: it returns their length, and writes nothing past CAPACITY
  // bytes. For a writer that puts text where it is to stay, with no copy
  // between.
  template <class Write>
  constexpr void overwrite(Write write) {
    const std::size_t size = write(chars_, CAPACITY);
    size_ = size <= CAPACITY ? size : CAPACITY;
    chars_[size_] = '\0';
  }

  // False, and the text unchanged, when it is full.
  constexpr bool push_back(char c) {
    if (size_ >= CAPACITY) return false;
    chars_[size_++] = c;
    chars_[size_] = '\0';
    return true;
  }

  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
  [[nodiscard]] constexpr const char* c_str() const { return chars_; }
  [[nodiscard]] constexpr std::string_view view() const { return {chars_, size_}; }

 private:
  // Not cleared on construction: only the first size_ + 1 bytes are ever read.
  char chars_[Capacity + 1];
  std::size_t size_ = 0;
};

}  // namespace numerant
