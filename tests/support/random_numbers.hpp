// Random number texts in a base: any length up to the 81 characters a
// number may have, with or without sign and radix point, mixed case, and
// biased toward long texts and the largest digits of the base.
#pragma once

#include <random>
#include <string>

namespace numerant::testing {

class RandomNumbers {
 public:
  explicit RandomNumbers(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t below(std::uint64_t n) { return engine_() % n; }
  // The same, for a count or position (size_t may be 32 bits).
  std::size_t below_size(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

  std::string next(int base) {
    const char* digits = below(2) == 0 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       : "0123456789abcdefghijklmnopqrstuvwxyz";
    std::size_t length = below(4) == 0 ? 81 - below_size(3) : 1 + below_size(81);
    std::string text;
    const std::uint64_t sign = below(4);
    if (sign == 0) text += '-';
    if (sign == 1) text += '+';
    const bool largest_digits = below(5) == 0;
    while (text.size() < length) {
      const auto value = largest_digits ? static_cast<std::uint64_t>(base) - 1 -
                                              below(2) % static_cast<std::uint64_t>(base)
                                        : below(static_cast<std::uint64_t>(base));
      text += digits[value];
    }
    if (below(4) != 0) {
      // A radix point anywhere after the sign, replacing a digit or added.
      const std::size_t first = (sign <= 1) ? 1 : 0;
      const std::size_t at = first + below_size(text.size() - first + 1);
      if (at < text.size() && below(2) == 0) {
        text[at] = '.';
      } else if (text.size() < 81) {
        text.insert(at, 1, '.');
      }
    }
    return text;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace numerant::testing
