// Standard output's blocks against the plainest model of them: the bytes
// written, in order, cut every OUTPUT_BLOCK_SIZE bytes; or each line in one
// write where standard output takes lines.
#include "cli/output_blocks.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace numerant::cli {
namespace {

// Every write kept apart; fails every write from the `fail_at`-th on.
class RecordedStreams final : public Streams {
 public:
  explicit RecordedStreams(bool takes_lines, std::size_t fail_at = SIZE_MAX)
      : takes_lines_(takes_lines), fail_at_(fail_at) {}

  std::vector<std::string> writes;
  std::size_t calls = 0;
  std::size_t bytes = 0;

  [[nodiscard]] bool output_takes_lines() override { return takes_lines_; }
  bool write_output(std::initializer_list<std::string_view> parts) override {
    if (++calls >= fail_at_) return false;
    writes.emplace_back();
    for (const std::string_view part : parts) writes.back().append(part);
    bytes += writes.back().size();
    return true;
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return 0; }
  void write_error(std::initializer_list<std::string_view>) override {}

 private:
  bool takes_lines_;
  std::size_t fail_at_;
};

std::string random_text(std::mt19937_64& random, std::size_t most) {
  std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
  for (char& ch : text) ch = static_cast<char>('!' + random() % 90);
  return text;
}

// A report line formatted in the line's room as the front end formats it,
// and the rest of the room written over as the digit writers may write
// past a result: none of that may reach standard output.
bool write_report(OutputBlocks& output, const LinePiece& prefix, std::string_view text,
                  const LinePiece& middle, std::string_view result) {
  char* const room = output.line_room();
  std::memset(room, '~', OutputBlocks::LONGEST_REPORT);
  char* at = prefix.put(room);
  std::memcpy(at, text.data(), text.size());
  at = middle.put(at + text.size());
  std::memcpy(at, result.data(), result.size());
  at += result.size();
  *at++ = '\n';
  return output.end_line(at);
}

LinePiece random_piece(std::mt19937_64& random) {
  LinePiece piece;
  piece.append(random_text(random, LinePiece::CAPACITY));
  return piece;
}

// A run's worth of random lines: report lines of every length up to the
// longest, and other text of up to three blocks in a few parts. Returns the
// bytes written, in order, one string a line. Between lines less than a
// block is held back (the pending-line count relies on it).
std::vector<std::string> write_random_lines(OutputBlocks& output, const RecordedStreams& streams,
                                            std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    if (random() % 8 != 0) {
      const LinePiece prefix = random_piece(random);
      const LinePiece middle = random_piece(random);
      // Long results often, so that a line ends past two block boundaries.
      const std::string text = random_text(random, MAX_NUMBER_LENGTH);
      const std::string result =
          random_text(random, random() % 2 == 0 ? MAX_RESULT_LENGTH : std::size_t{40});
      write_report(output, prefix, text, middle, result);
      lines.push_back(std::string(prefix.view()) + text + std::string(middle.view()) + result +
                      "\n");
    } else {
      const std::string a = random_text(random, 1500);
      const std::string b = random_text(random, 20);
      const std::string c = random_text(random, 100);
      output.write({a, b, c});
      lines.push_back(a + b + c);
    }
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size();
    EXPECT_EQ(output.end(), size);
    if (size - streams.bytes >= OUTPUT_BLOCK_SIZE) {
      ADD_FAILURE() << size - streams.bytes << " bytes held back after line " << i;
      break;
    }
  }
  return lines;
}

TEST(OutputBlocks, EveryBlockWholeButTheLast) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    RecordedStreams streams(false);
    OutputBlocks output(streams);
    const std::vector<std::string> lines = write_random_lines(output, streams, seed);
    ASSERT_TRUE(output.flush());
    std::string expected;
    for (const std::string& line : lines) expected += line;
    std::string got;
    for (std::size_t i = 0; i < streams.writes.size(); ++i) {
      if (i + 1 < streams.writes.size()) {
        ASSERT_EQ(streams.writes[i].size(), OUTPUT_BLOCK_SIZE) << "write " << i;
      } else {
        EXPECT_GT(streams.writes[i].size(), 0U);
        EXPECT_LE(streams.writes[i].size(), OUTPUT_BLOCK_SIZE);
      }
      got += streams.writes[i];
    }
    EXPECT_TRUE(got == expected) << seed;
    EXPECT_EQ(streams.writes.size(), (expected.size() + OUTPUT_BLOCK_SIZE - 1) / OUTPUT_BLOCK_SIZE);
  }
}

TEST(OutputBlocks, EachLineOneWriteWhereLinesAreTaken) {
  RecordedStreams streams(true);
  OutputBlocks output(streams);
  std::vector<std::string> lines = write_random_lines(output, streams, 5);
  ASSERT_TRUE(output.flush());
  std::erase(lines, std::string());  // nothing to write, no write
  EXPECT_TRUE(streams.writes == lines);
}

// After a failed write, every later one is refused without a call, and the
// flush says so too.
TEST(OutputBlocks, AFailureIsForGood) {
  for (const bool takes_lines : {false, true}) {
    for (const std::size_t fail_at : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      RecordedStreams streams(takes_lines, fail_at);
      OutputBlocks output(streams);
      std::mt19937_64 random(fail_at);
      const LinePiece piece = random_piece(random);
      const std::string result(300, '1');
      bool refused = false;
      for (int i = 0; i < 40; ++i) {
        const bool written =
            i % 3 == 0 ? output.write({result}) : write_report(output, piece, "7", piece, result);
        if (refused) {
          EXPECT_FALSE(written);
        }
        refused = refused || !written;
      }
      EXPECT_TRUE(refused);
      EXPECT_EQ(streams.calls, fail_at) << takes_lines;
      EXPECT_FALSE(output.flush());
      EXPECT_EQ(streams.calls, fail_at) << takes_lines;
    }
  }
}

}  // namespace
}  // namespace numerant::cli
