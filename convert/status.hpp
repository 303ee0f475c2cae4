// The result of the conversion engine and of each of its checks.
#pragma once

#include <cstdint>

namespace numerant {

using Status = std::int16_t;

constexpr Status CONVERTED = 0;  // the result was written
constexpr Status REFUSED = 1;    // a check refused the number and said why

}  // namespace numerant
