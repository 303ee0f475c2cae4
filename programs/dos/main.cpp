// A DOS program's main: its arithmetic chosen once, by probing what is
// fitted (platform/dos/arithmetic_choice.hpp), then the front end's run
// with the writer of numbers in it, in the engine's floating-point
// environment.
#include "cli/process_streams.hpp"
#include "cli/run_with.hpp"
#include "convert/engine_environment.hpp"
#include "platform/dos/arithmetic_choice.hpp"
#include "programs/dos/number_writer.hpp"

int main(int argument_count, char** arguments) {
  using namespace numerant;
  const programs::dos::NumberWriter write =
      programs::dos::number_writer(platform::dos::choose_coprocessor());
  return convert::in_engine_environment([&] {
    cli::ProcessStreams streams;
    return cli::run_with(argument_count, arguments, streams, write);
  });
}
