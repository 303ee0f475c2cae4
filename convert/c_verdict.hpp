// The engine's verdict and the C interface's, one from the other: for the
// C interface's own sources (the conversion, its words, the program's
// report of one number).
#pragma once

#include <numerant/convert.h>

#include <numerant/verdict.hpp>

namespace numerant::c_interface {

inline numerant_verdict to_c(const Verdict& verdict) {
  numerant_verdict c{};
  c.refusal = static_cast<int>(verdict.refusal);
  c.surplus_radix_points = verdict.surplus_radix_points;
  c.radix_points = verdict.radix_points;
  c.position = verdict.position;
  c.character = static_cast<unsigned char>(verdict.character);
  c.length = verdict.length;
  return c;
}

// The C verdict as the engine's, for its messages; false for
// RESULT_CAPACITY and any unknown refusal, which have none.
inline bool from_c(const numerant_verdict& c, Verdict& verdict) {
  if (c.refusal < NUMERANT_REFUSAL_NONE || c.refusal > NUMERANT_REFUSAL_LENGTH) return false;
  verdict.refusal = static_cast<Refusal>(c.refusal);
  verdict.surplus_radix_points = c.surplus_radix_points;
  verdict.radix_points = c.radix_points;
  verdict.position = c.position;
  verdict.character = static_cast<char>(c.character);
  verdict.length = c.length;
  return true;
}

}  // namespace numerant::c_interface
