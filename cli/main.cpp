#include "arithmetic/float_environment.hpp"
#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"

// The program's run in the arithmetic's own floating-point environment,
// from its first number to its last (the system starts a program in that
// one; a library loaded before main may have changed it). The streams are
// made inside, where the compiler sees their type at the call.
int main(int argument_count, char** arguments) {
  return numerant::arithmetic::in_float_environment([&] {
    numerant::cli::ProcessStreams streams;
    return numerant::cli::run(argument_count, arguments, streams);
  });
}
