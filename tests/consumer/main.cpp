// Converts its one argument from base 10 to base 2 with the installed
// library, collecting the engine's messages instead of letting them reach
// standard error.
#include <cstdio>
#include <numerant/convert.hpp>
#include <string>

#include "platform/posix/console.hpp"

namespace {
std::string messages;
void collect(std::initializer_list<std::string_view> parts, void*) {
  for (std::string_view part : parts) messages.append(part);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  numerant::console::set_error_sink(collect, nullptr);
  numerant::ResultText result;
  if (numerant::convert_number(10, 2, argv[1], result) != numerant::CONVERTED) {
    std::printf("refused: %s", messages.c_str());
    return 1;
  }
  std::printf("%s\n", result.c_str());
  return 0;
}
