#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"

int main(int argument_count, char** arguments) {
  numerant::ProcessStreams streams;
  return numerant::run(argument_count, arguments, streams);
}
