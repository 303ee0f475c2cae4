// A shared object of the consumer's own with the conversion library inside.
#include <numerant/convert.hpp>

numerant::Status plugin_convert(const char* text, numerant::ResultText& result,
                                numerant::Verdict& verdict) {
  return numerant::convert_number(10, 2, text, result, verdict);
}
