// Where a run writes: the process's standard output and standard error
// (cli/process_streams.hpp), or a test's stand-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace numerant::cli {

// Standard output holds back less than one block of this many bytes when a
// write returns (the process's streams write whole blocks; a test's write
// everything at once).
constexpr std::size_t OUTPUT_BLOCK_SIZE = 512;

class Streams {
 public:
  // Writes the parts, in order, on standard output. False once standard
  // output has failed for good: nothing more can reach its reader, and
  // every later write is dropped.
  virtual bool write_output(std::initializer_list<std::string_view> parts) = 0;

  // Writes whatever standard output still holds back; false once it has
  // failed for good.
  virtual bool flush_output() = 0;

  // How many bytes have reached standard output so far.
  [[nodiscard]] virtual std::uint64_t output_delivered() const = 0;

  // Writes the parts as one message on standard error. A failure there
  // changes nothing: there is nowhere to report it.
  virtual void write_error(std::initializer_list<std::string_view> parts) = 0;

 protected:
  Streams() = default;
  Streams(const Streams&) = default;
  Streams& operator=(const Streams&) = default;
  ~Streams() = default;
};

}  // namespace numerant::cli
