// The run's streams as the process's own: standard output through its
// block buffer, standard error one message a write.
#pragma once

#include "cli/streams.hpp"
#include "platform/console.hpp"

namespace numerant::cli {

// The process's blocks are the ones the front end counts on.
static_assert(platform::OUTPUT_BLOCK_SIZE == OUTPUT_BLOCK_SIZE);

class ProcessStreams final : public Streams {
 public:
  explicit ProcessStreams(platform::SystemWrite system_write = platform::system_write)
      : output_(1, system_write), error_(2, system_write) {}

  bool write_output(std::initializer_list<std::string_view> parts) override {
    return output_.write(parts);
  }
  bool flush_output() override { return output_.flush(); }
  [[nodiscard]] std::uint64_t output_delivered() const override { return output_.delivered(); }
  void write_error(std::initializer_list<std::string_view> parts) override { error_.write(parts); }

 private:
  platform::BufferedStream output_;
  platform::FileStream error_;
};

}  // namespace numerant::cli
