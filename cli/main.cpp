#include "cli/front_end.hpp"
#include "platform/posix/console.hpp"

int main(int argument_count, char** arguments) {
  const int status = numerant::run(argument_count, arguments);
  numerant::console::flush_output();
  return status;
}
