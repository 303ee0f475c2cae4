/*
 * Checks how command-line text becomes a base and a program name, then a whole run with its output
 * captured. The two readers are driven by tables of text and expected result. The run goes through
 * the process's real streams, so the captures are set up before it starts.
 */
#include "cli/front_end.hpp"

#include <gtest/gtest.h>
#include <numerant/run.h>

#include <string>

#include "cli/process_streams.hpp"
#include "tests/support/capture.hpp"

namespace numerant::cli {
namespace {

TEST(FrontEnd, ReadBase) {
  struct Case {
    std::string text;
    int base;
  };
  // White space and one sign may lead, and reading stops at the first character that is no digit.
  // The low 16 bits are then taken as signed: 65546 is 65536 + 10 and gives 10, while 32768 gives
  // -32768. So 0 means either no digits or a multiple of 65536.
  const Case cases[] = {
      {"10", 10},
      {"2", 2},
      {"abc", 0},
      {"", 0},
      {"16abc", 16},
      {" \t\n\v\f\r8", 8},
      {"  +10", 10},
      {"-10", -10},
      {"+-10", 0},
      {"- 10", 0},
      {"0x10", 0},
      {"65546", 10},
      {"-65526", 10},
      {"65536", 0},
      {"32768", -32768},
      // 99999999999999999999 = 1525878906249 * 65536 + 65535: low bits all ones.
      {"99999999999999999999", -1},
      {"2147483658", 10},
      {"0010", 10},
      {"1e3", 1},
      {"\xA0"
       "5",
       0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_base(c.text.c_str()), c.base) << "\"" << c.text << "\"";
    // The same reading through the C interface, for the bindings.
    EXPECT_EQ(numerant_read_base(c.text.c_str()), c.base) << "\"" << c.text << "\"";
  }
}

TEST(FrontEnd, ProgramName) {
  struct Case {
    std::string path, name;
  };
  // The name follows the last separator of either kind, so a path ending in one gives an empty
  // name.
  const Case cases[] = {
      {"numerant", "numerant"},
      {"/usr/bin/numerant-186", "numerant-186"},
      {"C:\\TOOLS\\NUMERANT.EXE", "NUMERANT.EXE"},
      {"./a\\b/c", "c"},
      {"a/b\\c", "c"},
      {"dir/", ""},
      {"", ""},
      {"/" + std::string(150, 'n'), std::string(150, 'n')},
  };
  for (const Case& c : cases) EXPECT_EQ(program_name(c.path), c.name) << c.path;
}

// The whole run with real streams, on an argument of 1 MiB: refused for its
// length and echoed whole on both streams.
TEST(FrontEnd, OneMebibyteArgument) {
  const std::string huge(1 << 20, '7');
  // The 5 after the refused number shows that the run goes on to later arguments.
  const char* argv[] = {"numerant", "10", "2", huge.c_str(), "5"};
  testing::Capture out(1);
  testing::Capture err(2);
  ProcessStreams streams;
  const int status = run(5, argv, streams);
  // One refused number makes the status 1, although the 5 was converted.
  EXPECT_EQ(status, 1);
  // EXPECT_TRUE over == keeps a failure from printing strings of a mebibyte.
  EXPECT_TRUE(out.text() == "(10) : " + huge + " -> ?\n(10) : 5 -> (2) : 101\n");
  EXPECT_TRUE(err.text() ==
              "There are too many characters in this input value (at most 81).\n"
              "Error converting number " +
                  huge + "\n\n");
}

}  // namespace
}  // namespace numerant::cli
