// How many random cases the differential tests run: NUMERANT_DIFFERENTIAL_PERCENT
// of their usual number (1000 with NUMERANT_LONG_TESTS; a few percent under
// an emulator, where every operation is simulated).
#pragma once

#ifndef NUMERANT_DIFFERENTIAL_PERCENT
#define NUMERANT_DIFFERENTIAL_PERCENT 100
#endif

namespace numerant::testing {

constexpr int scaled(long long usual) {
  const long long count = usual * NUMERANT_DIFFERENTIAL_PERCENT / 100;
  return static_cast<int>(count > 0 ? count : 1);
}

}  // namespace numerant::testing
