// Where a run writes: the process's standard output and standard error
// (cli/process_streams.hpp), two caller buffers (cli/memory_streams.hpp), or
// a test's stand-in. The run collects standard output in blocks itself
// (cli/output_blocks.hpp) and hands the streams whole blocks or whole lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace numerant::cli {

// Standard output goes out in blocks of exactly this many bytes, but for the
// last, unless it takes lines one at a time.
constexpr std::size_t OUTPUT_BLOCK_SIZE = 512;

class Streams {
 public:
  // Whether standard output takes each line as soon as it is made (a
  // terminal, say) rather than in blocks. Asked once, before the first write.
  [[nodiscard]] virtual bool output_takes_lines() = 0;

  // Writes the parts, in order, on standard output, in one write where the
  // system allows. False once standard output has failed for good: nothing
  // more can reach its reader, and every later write is dropped.
  virtual bool write_output(std::initializer_list<std::string_view> parts) = 0;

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
