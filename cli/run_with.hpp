// The front end's run over any writer of numbers (convert::write_number's
// form): the build's own, called directly (run, cli/run.cpp), where the
// compiler may take it into the loop; or one a program chooses as it
// starts (a DOS program's, after probing for an x87: programs/dos/main.cpp).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <numerant/messages.hpp>

#include "cli/front_end.hpp"
#include "convert/short_copy.hpp"

namespace numerant::cli {

// The help text, for a run with no number to convert.
void print_help(OutputBlocks& output, std::string_view program_path);

namespace run_parts {

// A base in decimal; "-32768" is the longest. Not copyable: the view
// points into the object's own digits.
class DecimalText {
 public:
  DecimalText(const DecimalText&) = delete;
  DecimalText& operator=(const DecimalText&) = delete;
  explicit DecimalText(Base value) {
    int magnitude = value < 0 ? -static_cast<int>(value) : value;
    char* p = digits_ + sizeof digits_;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    text_ = std::string_view(p, static_cast<std::size_t>(digits_ + sizeof digits_ - p));
  }
  [[nodiscard]] std::string_view view() const { return text_; }

 private:
  char digits_[8];
  std::string_view text_;
};

// A run's report lines: their fixed parts, "(10) : " and " -> (2) : ",
// formatted once for the run rather than once a line, and the numbers
// converted by `write` (convert::write_number's form).
template <class Write>
class ReportLines {
 public:
  ReportLines(Base input_base, Base output_base, Write write)
      : input_base_(input_base), output_base_(output_base), write_(write) {
    const DecimalText input(input_base);
    const DecimalText output(output_base);
    prefix_.append("(");
    prefix_.append(input.view());
    prefix_.append(") : ");
    middle_.append(" -> (");
    middle_.append(output.view());
    middle_.append(") : ");
  }

  // Converts one number and writes its report line,
  // "<prefix><text><middle><result>\n", the result's digits written by the
  // engine where they go; CONVERTED or REFUSED, with nothing written and the
  // reason in `verdict`. `delivering` turns false once standard output has
  // failed for good.
  Status convert(OutputBlocks& output, std::string_view number_text, Verdict& verdict,
                 bool& delivering) const {
    // A longer text is refused, and its line never ended: what part of it
    // is copied does not matter, only that it stays within the room.
    const std::string_view shown = number_text.substr(0, MAX_NUMBER_LENGTH);
    char* at = prefix_.put(output.line_room());
    convert::copy_short(at, shown.data(), shown.size());
    at = middle_.put(at + shown.size());
    std::size_t length = 0;
    if (write_(input_base_, output_base_, number_text, at, length, verdict) != CONVERTED) {
      return REFUSED;
    }
    at[length] = '\n';
    delivering = output.end_line(at + length + 1);
    return CONVERTED;
  }

  // The same line formatted at `room` (OutputBlocks::LONGEST_REPORT bytes),
  // for a caller that shows one number: its length, the newline not
  // counted, or 0 when refused (the reason in `verdict`, the room's bytes
  // of no meaning). Its first steps are convert's, written out again: the
  // programs built for size came out 24 bytes larger when the two shared
  // them through a function.
  std::size_t format(char* room, std::string_view number_text, Verdict& verdict) const {
    const std::string_view shown = number_text.substr(0, MAX_NUMBER_LENGTH);
    char* at = prefix_.put(room);
    convert::copy_short(at, shown.data(), shown.size());
    at = middle_.put(at + shown.size());
    std::size_t length = 0;
    if (write_(input_base_, output_base_, number_text, at, length, verdict) != CONVERTED) return 0;
    return static_cast<std::size_t>(at - room) + length;
  }

  // The line of a refused number; false once standard output has failed
  // for good.
  bool unconverted(OutputBlocks& output, std::string_view number_text) const {
    return output.write({prefix_.view(), number_text, UNCONVERTED_END});
  }

  // The line of a refused number is this, the number, then UNCONVERTED_END;
  // a converted number's is this, the number, the middle, the digits.
  [[nodiscard]] std::string_view prefix() const { return prefix_.view(); }
  [[nodiscard]] std::string_view middle() const { return middle_.view(); }

 private:
  Base input_base_;
  Base output_base_;
  [[no_unique_address]] Write write_;
  LinePiece prefix_;  // "(-32768) : " at the longest
  LinePiece middle_;
};

// The messages of a refusal, each in one write, in the order the checks
// found them.
inline void write_messages(Streams& streams, const Verdict& verdict) {
  const std::size_t count = message_count(verdict);
  for (std::size_t i = 0; i < count; ++i) streams.write_error({message_text(verdict, i)});
}

// The success lines whose last byte may not yet have reached the reader:
// where each ends in standard output, oldest first. Between lines the
// output blocks hold back less than OUTPUT_BLOCK_SIZE bytes, the streams
// deliver whole what they are handed unless they fail, and a success line
// has at least SHORTEST_LINE bytes, so at most MOST_PENDING lines are really
// pending then; settling whenever SETTLE_AT are held keeps the count below
// CAPACITY.
class PendingLines {
 public:
  // The empty number text is converted, to 0.
  static constexpr std::size_t SHORTEST_LINE = sizeof "(2) :  -> (2) : 0\n" - 1;
  static constexpr std::size_t MOST_PENDING = (OUTPUT_BLOCK_SIZE - 1) / SHORTEST_LINE + 1;
  static constexpr std::size_t SETTLE_AT = 32;
  static constexpr std::size_t CAPACITY = 2 * SETTLE_AT;
  static_assert(MOST_PENDING < SETTLE_AT);

  // Requires: fewer than CAPACITY held.
  void add(std::uint64_t end, const Streams& streams) {
    assert(count_ < CAPACITY);
    ends_[(first_ + count_) % CAPACITY] = end;
    ++count_;
    if (count_ >= SETTLE_AT) settle(streams.output_delivered());
  }

  // Forgets the lines that have reached the reader whole.
  void settle(std::uint64_t delivered) {
    while (count_ > 0 && ends_[first_] <= delivered) {
      first_ = (first_ + 1) % CAPACITY;
      --count_;
    }
  }

  [[nodiscard]] std::size_t count() const { return count_; }

 private:
  std::uint64_t ends_[CAPACITY] = {};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace run_parts

template <class Write>
int run_with(int argument_count, const char* const* arguments, Streams& streams, Write write) {
  using namespace run_parts;
  OutputBlocks output(streams);
  if (argument_count <= 3) {
    print_help(output, argument_count > 0 && arguments[0] != nullptr ? arguments[0] : "");
    if (output.flush()) return 0;
    streams.write_error({OUTPUT_FAILED});
    return HELP_NOT_WRITTEN;
  }
  const Base input_base = read_base(arguments[1]);
  const Base output_base = read_base(arguments[2]);
  const ReportLines<Write> report(input_base, output_base, write);
  std::uint64_t converted_count = 0;
  PendingLines pending;
  Verdict verdict;
  for (int i = 3; i < argument_count; ++i) {
    const std::string_view number_text = arguments[i];
    bool delivering = true;
    if (report.convert(output, number_text, verdict, delivering) == CONVERTED) {
      ++converted_count;
      pending.add(output.end(), streams);
    } else {
      write_messages(streams, verdict);
      delivering = report.unconverted(output, number_text);
      streams.write_error({ERROR_LINE, number_text, "\n\n"});
    }
    // Once standard output has failed, no later line can reach the reader:
    // converting on would only count lines nobody gets.
    if (!delivering) break;
  }
  const bool delivered = output.flush();
  pending.settle(streams.output_delivered());
  if (!delivered) streams.write_error({OUTPUT_FAILED});
  // Only lines the reader got whole are counted. The system keeps the low
  // 8 bits of an exit status; say so explicitly.
  return static_cast<int>((converted_count - pending.count()) & 0xFFU);
}

}  // namespace numerant::cli
