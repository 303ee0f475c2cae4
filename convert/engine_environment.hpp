// The floating-point environment the engine computes in, for a caller that
// converts many numbers in one go (a program's whole run): entered once
// around all of them rather than once a number. What the environment is and
// how the caller's is given back is the arithmetic's business
// (arithmetic/float_environment.hpp); the front end asks the engine alone.
#pragma once

#include "arithmetic/float_environment.hpp"

namespace numerant::convert {

// `work()` in the engine's floating-point environment, the caller's given
// back after it. Inline and forwarding only: it costs what the arithmetic's
// own guard costs, once.
template <class Work>
auto in_engine_environment(Work work) {
  return arithmetic::in_float_environment(work);
}

}  // namespace numerant::convert
