#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"
#include "convert/engine_environment.hpp"

// The program's run in the arithmetic's own floating-point environment,
// from its first number to its last (the system starts a program in that
// one; a library loaded before main may have changed it). The streams are
// made inside, where the compiler sees their type at the call.
int main(int argument_count, char** arguments) {
  return numerant::convert::in_engine_environment([&] {
    numerant::cli::ProcessStreams streams;
    return numerant::cli::run(argument_count, arguments, streams);
  });
}
