// The DOS programs' runtime where it is plain C++: the command tail split
// into arguments, and standard output's line ends and failures, over a
// stand-in for DOS's write. (The rest runs only under DOS: tests/dos/.)
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/arguments.hpp"
#include "platform/dos/line_ends.hpp"

namespace numerant::platform::dos {
namespace {

std::vector<std::string> split(std::string_view tail) {
  std::string buffer(tail.size() + 1, '\0');
  char* text = buffer.data();
  char* pointers[MAX_ARGUMENTS];
  const int count = split_command_tail(tail, text, pointers, MAX_ARGUMENTS);
  return {pointers, pointers + count};
}

TEST(CommandTail, SplitAsDosCProgramsSplitIt) {
  struct Case {
    std::string_view tail;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {" 10 2 14.5", {"10", "2", "14.5"}},
      {"10\t2  \t 5 ", {"10", "2", "5"}},
      {R"("1 2" 3)", {"1 2", "3"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("" x)", {"", "x"}},
      {R"(a\"b)", {"a\"b"}},              // an odd backslash: the quote is a character
      {R"("c\\" d)", {"c\\", "d"}},       // a pair: one backslash, and the quote ends the part
      {R"(d\\e \f)", {"d\\\\e", "\\f"}},  // backslashes before anything else are kept
      {R"(a\\\"b)", {"a\\\"b"}},          // three: one backslash and a quote
      {R"("open to the end)", {"open to the end"}},
      {"x\\", {"x\\"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.tail), c.arguments) << c.tail;
}

TEST(CommandTail, AFullLineIsTakenWhereTheTailBeginsIt) {
  struct Case {
    std::string_view line, tail, arguments;
  };
  const Case cases[] = {
      {"N186 10 2 1 2 3", " 10 2 1", " 10 2 1 2 3"},
      {"  C:\\BIN\\N186.COM\t10 2 77", "\t10 2 7", "\t10 2 77"},
      {"N186 10 2 1 2 3", " 10 2 1 2 3", " 10 2 1 2 3"},
      {"N186 10 2 1 2 3", " 10 3 1", ""},  // another program's line
      {"N186", " 10 2", ""},               // shorter than the tail
      {"", " 10 2", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(full_line_arguments(c.line, c.tail), c.arguments) << c.line;
  }
}

TEST(CommandTail, AtMostTheArgumentsAsked) {
  char text[16];
  char* pointers[2];
  EXPECT_EQ(split_command_tail("a b c d", text, pointers, 2), 2);
  EXPECT_STREQ(pointers[1], "b");
}

// A stand-in for DOS's write: takes whole stages until its room runs out,
// then fewer bytes (a full disk).
struct Disk {
  std::size_t room;
  std::string taken;
  int calls = 0;
  std::size_t operator()(const char* bytes, std::size_t length) {
    ++calls;
    const std::size_t n = length < room ? length : room;
    taken.append(bytes, n);
    room -= n;
    return n;
  }
};

ssize_t write(Disk& disk, std::vector<std::string_view> parts) {
  std::vector<iovec> vectors;
  for (std::string_view part : parts) {
    vectors.push_back({const_cast<char*>(part.data()), part.size()});
  }
  return write_with_line_ends(disk, vectors.data(), static_cast<int>(vectors.size()));
}

TEST(LineEnds, EveryLineFeedIsCarriageReturnAndLineFeed) {
  Disk disk{1 << 20, {}};
  EXPECT_EQ(write(disk, {"(10) : 1 -> (2) : 1\n", "", "a\n\nb"}), 24);
  EXPECT_EQ(disk.taken, "(10) : 1 -> (2) : 1\r\na\r\n\r\nb");
  EXPECT_EQ(disk.calls, 1);
}

TEST(LineEnds, LongWritesGoOutInStagesAndKeepEveryByte) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += i % 7 == 0 ? '\n' : static_cast<char>('a' + i % 26);
  Disk disk{1 << 20, {}};
  EXPECT_EQ(write(disk, {text, text}), 600);
  std::string expected;
  for (char ch : text + text) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(disk.taken, expected);
  EXPECT_GT(disk.calls, 2);
  for (int room : {0, 1}) {
    // A disk with no room for the first byte: nothing counts as written.
    Disk full{static_cast<std::size_t>(room), {}};
    errno = 0;
    EXPECT_EQ(write(full, {text}), -1) << room;
    EXPECT_EQ(errno, ENOSPC);
  }
}

// The caller's bytes whose every byte on the disk fits in `room`: a line
// feed needs the room of its CR and its LF.
ssize_t whole_in(std::string_view text, std::size_t room) {
  ssize_t whole = 0;
  for (char ch : text) {
    const std::size_t width = ch == '\n' ? 2 : 1;
    if (width > room) break;
    room -= width;
    ++whole;
  }
  return whole;
}

// A disk that fills mid-stage: the bytes it did take count, each line
// feed with its CR only; the rest is left to the next write, which fails.
// (The program's status counts the lines written whole from this count.)
TEST(LineEnds, ADiskThatFillsCountsTheBytesItTook) {
  std::string text;
  for (int i = 0; i < 700; ++i) text += i % 9 == 0 ? '\n' : i % 13 == 0 ? '\r' : 'x';
  const std::size_t rooms[] = {2, 3, 100, 255, 256, STAGE + 10, 2 * STAGE - 1, 700};
  for (std::size_t room : rooms) {
    Disk disk{room, {}};
    const ssize_t first = write(disk, {text.substr(0, 300), text.substr(300)});
    EXPECT_EQ(first, whole_in(text, room)) << room;
    EXPECT_EQ(write(disk, {std::string_view(text).substr(static_cast<std::size_t>(first))}), -1)
        << room;
  }
}

}  // namespace
}  // namespace numerant::platform::dos
