#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"

int main(int argument_count, char** arguments) {
  numerant::cli::ProcessStreams streams;
  return numerant::cli::run(argument_count, arguments, streams);
}
