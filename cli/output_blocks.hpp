// Standard output as the run writes it: lines formatted straight into a
// block, each full block of OUTPUT_BLOCK_SIZE bytes handed to the streams as
// it fills and the rest at the end; or, where standard output takes lines
// one at a time, each line handed over as it ends, in one write.
//
// The block has room past OUTPUT_BLOCK_SIZE for the longest report line, so
// that every report line is formatted whole where it goes, its digits
// written there by the engine: once the block is full it goes out, and the
// bytes past it move to the front. Other text (the help, a refused argument
// of any length) passes through piece by piece.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numerant/convert.hpp>
#include <string_view>

#include "cli/streams.hpp"

namespace numerant::cli {

// A short fixed piece of a report line, "(10) : " or " -> (2) : ", padded
// so that it is copied in one move of fixed size.
class LinePiece {
 public:
  static constexpr std::size_t CAPACITY = 16;

  // Requires: the piece stays within CAPACITY.
  void append(std::string_view text) {
    assert(text.size() <= CAPACITY - size_);
    std::memcpy(bytes_ + size_, text.data(), text.size());
    size_ += text.size();
  }

  // Writes CAPACITY bytes at `to`, the piece first; returns the piece's end.
  char* put(char* to) const {
    std::memcpy(to, bytes_, CAPACITY);
    return to + size_;
  }

  [[nodiscard]] std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[CAPACITY] = {};
  std::size_t size_ = 0;
};

class OutputBlocks {
 public:
  // The longest report line, with each piece counted at its capacity (which
  // also covers their fixed-size copies): the pieces, a number text the
  // checks let through, the longest result and the newline.
  static constexpr std::size_t LONGEST_REPORT =
      2 * LinePiece::CAPACITY + MAX_NUMBER_LENGTH + MAX_RESULT_LENGTH + 1;

  explicit OutputBlocks(Streams& streams)
      : streams_(streams), by_lines_(streams.output_takes_lines()) {}
  OutputBlocks(const OutputBlocks&) = delete;
  OutputBlocks& operator=(const OutputBlocks&) = delete;
  ~OutputBlocks() = default;

  // Where the next report line is formatted, in place: LONGEST_REPORT bytes
  // of room. Nothing counts as written until end_line.
  [[nodiscard]] char* line_room() {
    assert(used_ < OUTPUT_BLOCK_SIZE);
    return bytes_ + used_;
  }

  // The line formatted at line_room() ends at `end` (its newline included).
  // False once standard output has failed for good.
  bool end_line(const char* end) {
    assert(end > bytes_ + used_ && end <= bytes_ + used_ + LONGEST_REPORT);
    if (failed_) return false;
    used_ = static_cast<std::size_t>(end - bytes_);
    return line_ended();
  }

  // Any text, the parts in order: where lines are taken one at a time, in
  // one write. False once standard output has failed for good.
  bool write(std::initializer_list<std::string_view> parts) {
    if (failed_) return false;
    if (by_lines_) {
      for (const std::string_view part : parts) handed_ += part.size();
      return keep_going(streams_.write_output(parts));
    }
    for (std::string_view part : parts) {
      while (!part.empty()) {
        const std::size_t room = OUTPUT_BLOCK_SIZE - used_;
        const std::size_t taken = part.size() < room ? part.size() : room;
        std::memcpy(bytes_ + used_, part.data(), taken);
        used_ += taken;
        part.remove_prefix(taken);
        if (used_ == OUTPUT_BLOCK_SIZE && !line_ended()) return false;
      }
    }
    return true;
  }

  // Hands over whatever is held; false once standard output has failed for
  // good.
  bool flush() {
    if (failed_) return false;
    const std::size_t held = used_;
    used_ = 0;
    return held == 0 || hand_over(0, held);
  }

  // Every byte written so far, handed over or held: the end in standard
  // output of the last line written.
  [[nodiscard]] std::uint64_t end() const { return handed_ + used_; }

 private:
  // Hands over the full blocks, or the whole line where lines are taken one
  // at a time, and moves the rest to the front.
  bool line_ended() {
    if (by_lines_) {
      const std::size_t line = used_;
      used_ = 0;
      return hand_over(0, line);
    }
    if (used_ < OUTPUT_BLOCK_SIZE) return true;
    std::size_t start = 0;
    do {
      if (!hand_over(start, OUTPUT_BLOCK_SIZE)) return false;
      start += OUTPUT_BLOCK_SIZE;
    } while (used_ - start >= OUTPUT_BLOCK_SIZE);
    used_ -= start;
    std::memmove(bytes_, bytes_ + start, used_);
    return true;
  }

  // Hands over `count` bytes from `start`.
  bool hand_over(std::size_t start, std::size_t count) {
    handed_ += count;
    return keep_going(streams_.write_output({std::string_view(bytes_ + start, count)}));
  }

  // Standard output failed for good: what is held is dropped.
  bool keep_going(bool written) {
    if (!written) {
      failed_ = true;
      used_ = 0;
    }
    return written;
  }

  Streams& streams_;
  const bool by_lines_;
  bool failed_ = false;
  std::size_t used_ = 0;      // below OUTPUT_BLOCK_SIZE between lines
  std::uint64_t handed_ = 0;  // bytes handed to the streams
  char bytes_[OUTPUT_BLOCK_SIZE + LONGEST_REPORT];
};

}  // namespace numerant::cli
