// The run's streams as the process's own: standard output and standard
// error each through the system's write, every write delivered whole.
#pragma once

#include "cli/streams.hpp"
#include "platform/file_stream.hpp"

namespace numerant::cli {

class ProcessStreams final : public Streams {
 public:
  explicit ProcessStreams(platform::SystemWrite system_write = platform::system_write)
      : output_(1, system_write), error_(2, system_write) {}

  // A terminal shows each line as it is made; anything else gets blocks.
  [[nodiscard]] bool output_takes_lines() override { return platform::is_terminal(1); }
  bool write_output(std::initializer_list<std::string_view> parts) override {
    return output_.write(parts);
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return output_.delivered(); }
  void write_error(std::initializer_list<std::string_view> parts) override { error_.write(parts); }

 private:
  platform::FileStream output_;
  platform::FileStream error_;
};

}  // namespace numerant::cli
