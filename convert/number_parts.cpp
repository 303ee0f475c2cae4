/*
 * Cuts a number text at its first radix point.
 */
#include "convert/number_parts.hpp"

namespace numerant::convert {

// Any later point stays in the fraction text.
NumberParts split_number(std::string_view number_text) {
  return split_at(number_text, number_text.find(RADIX_POINT));
}

}  // namespace numerant::convert
