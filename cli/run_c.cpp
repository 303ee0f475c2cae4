// The program as a C function (include/numerant/run.h): the front end's
// own run over two caller-owned buffers.
#include <numerant/run.h>

#include <cstdint>

#include "cli/front_end.hpp"
#include "cli/memory_streams.hpp"
#include "cli/run_capacity.hpp"
#include "convert/engine_environment.hpp"

namespace numerant::cli {
namespace {

// Both streams counted, line by line as the memory streams take them, so
// that the front end writes the very bytes it writes there.
class MeasuringStreams final : public Streams {
 public:
  [[nodiscard]] bool output_takes_lines() override { return true; }
  bool write_output(std::initializer_list<std::string_view> parts) override {
    output_.add(parts);
    return true;
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return output_.total; }
  void write_error(std::initializer_list<std::string_view> parts) override { error_.add(parts); }

  [[nodiscard]] std::size_t output_size() const { return output_.total; }
  [[nodiscard]] std::size_t error_size() const { return error_.total; }

 private:
  ByteCount output_;
  ByteCount error_;
};

}  // namespace
}  // namespace numerant::cli

extern "C" {

// The run itself, over streams that count: memory in proportion to what
// the run writes, not to the most each argument could make it write.
void numerant_run_capacity(int argument_count, const char* const* arguments,
                           size_t* output_capacity, size_t* error_capacity) {
  using namespace numerant;
  using namespace numerant::cli;
  convert::in_engine_environment([&] {
    MeasuringStreams streams;
    run(argument_count, arguments, streams);
    if (output_capacity != nullptr) *output_capacity = streams.output_size();
    if (error_capacity != nullptr) *error_capacity = streams.error_size();
    return 0;
  });
}

int numerant_run(int argument_count, const char* const* arguments, char* output,
                 size_t output_capacity, size_t* output_length, char* error, size_t error_capacity,
                 size_t* error_length) {
  using namespace numerant;
  using namespace numerant::cli;
  // The run in the arithmetic's own floating-point environment, the
  // caller's given back after it; the streams made inside, where the
  // compiler sees their type at the call.
  return convert::in_engine_environment([&] {
    MemoryStreams streams({output, output == nullptr ? 0 : output_capacity},
                          {error, error == nullptr ? 0 : error_capacity});
    const int status = run(argument_count, arguments, streams);
    if (output_length != nullptr) *output_length = streams.output_size();
    if (error_length != nullptr) *error_length = streams.error_size();
    return status;
  });
}

int numerant_read_base(const char* text) {
  return text == nullptr ? 0 : numerant::cli::read_base(text);
}

}  // extern "C"
