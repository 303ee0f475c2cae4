// The run's streams as two buffers of the caller's: standard output and
// standard error collected apart, byte for byte as the program writes them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "cli/streams.hpp"

namespace numerant::cli {

// Bytes appended to a buffer of fixed capacity, never past it.
class MemoryBuffer {
 public:
  MemoryBuffer(char* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}

  // All the parts, or, when they do not all fit, as much as fits and false.
  bool append(std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
      const std::size_t room = capacity_ - size_;
      const std::size_t taken = part.size() < room ? part.size() : room;
      if (taken > 0) std::memcpy(bytes_ + size_, part.data(), taken);
      size_ += taken;
      if (taken < part.size()) return false;
    }
    return true;
  }

  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  char* bytes_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

// A full output buffer is standard output failed for good, as a full disk
// is for the program: the run says so on standard error and stops.
class MemoryStreams final : public Streams {
 public:
  MemoryStreams(MemoryBuffer output, MemoryBuffer error) : output_(output), error_(error) {}

  // Line by line, so that the run stops at the first line that does not fit.
  [[nodiscard]] bool output_takes_lines() override { return true; }

  bool write_output(std::initializer_list<std::string_view> parts) override {
    if (failed_) return false;
    const std::size_t before = output_.size();
    if (!output_.append(parts)) failed_ = true;
    // A line cut short is a line the reader did not get whole.
    delivered_ = failed_ ? before : output_.size();
    return !failed_;
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return delivered_; }
  void write_error(std::initializer_list<std::string_view> parts) override { error_.append(parts); }

  [[nodiscard]] std::size_t output_size() const { return output_.size(); }
  [[nodiscard]] std::size_t error_size() const { return error_.size(); }

 private:
  MemoryBuffer output_;
  MemoryBuffer error_;
  bool failed_ = false;
  std::uint64_t delivered_ = 0;
};

}  // namespace numerant::cli
