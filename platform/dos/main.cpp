// A DOS program's main: its arithmetic chosen once, by probing what is
// fitted (arithmetic_choice.hpp), then the front end's run in it.
#include "arithmetic/float_environment.hpp"
#include "cli/process_streams.hpp"
#include "cli/run_with.hpp"
#include "platform/dos/arithmetic_choice.hpp"

int main(int argument_count, char** arguments) {
  using namespace numerant;
  const platform::dos::NumberWriter write =
      platform::dos::number_writer(platform::dos::choose_coprocessor());
  return arithmetic::in_float_environment([&] {
    cli::ProcessStreams streams;
    return cli::run_with(argument_count, arguments, streams, write);
  });
}
