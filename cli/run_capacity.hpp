// What numerant_run_capacity gives: the bytes one run of the program writes
// on each stream, measured by running it over streams that count what they
// are given and keep none of it (in run_c.cpp). The counts saturate at
// SIZE_MAX, so that a run past what a size_t holds (a 32-bit one, say,
// under arguments of hundreds of megabytes) asks for more memory than any
// caller can have, and never wraps to a small size that would cut the
// output short unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace numerant::cli {

constexpr std::size_t saturated_sum(std::size_t a, std::size_t b) {
  return b > SIZE_MAX - a ? SIZE_MAX : a + b;
}

// The bytes of the parts written to one stream, counted and not kept.
struct ByteCount {
  std::size_t total = 0;

  void add(std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) total = saturated_sum(total, part.size());
  }
};

}  // namespace numerant::cli
