// The bound numerant_run_capacity gives: the most one run of the program
// can write on each stream, counted as the arguments are met. Every sum and
// product saturates at SIZE_MAX, so that a bound past what a size_t holds
// (a 32-bit one, say, under arguments of hundreds of megabytes) asks for
// more memory than any caller can have, and never wraps to a small size
// that would cut the output short unseen.
#pragma once

#include <cstddef>

namespace numerant::cli {

struct RunCapacity {
  std::size_t output;
  std::size_t error;
};

// A run's bound before its numbers: the help text, with the program's
// name (name_length bytes) twice, and the write-failure message.
RunCapacity run_capacity(std::size_t name_length);

// `capacity` grown by one number of `length` bytes: its report line, and
// its messages (one for each radix point at most) with its error line.
void add_number(RunCapacity& capacity, std::size_t length);

}  // namespace numerant::cli
