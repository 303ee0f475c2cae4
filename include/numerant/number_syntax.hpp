// What a number is written with: its base, the radix point between its
// integer and fraction parts, and the longest text that is converted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numerant {

// A base, read from the command line in decimal; valid from 2 to 36.
using Base = std::int16_t;

constexpr Base MIN_BASE = 2;
constexpr Base MAX_BASE = 36;
constexpr char RADIX_POINT = '.';

// The longest number text that is converted (the capacity of NumberText).
constexpr std::size_t MAX_NUMBER_LENGTH = 81;

}  // namespace numerant
