// The three programs as a user runs them: exact standard output, standard
// error and exit status, the order of the two streams in one file and on a
// terminal, and the three builds against each other.
#include <gtest/gtest.h>

#include <iostream>
#include <numerant/version.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/programs.hpp"
#include "tests/support/random_numbers.hpp"

namespace numerant {
namespace {

using testing::base_name;
using testing::Capture;
using testing::executables;
using testing::Outcome;
using testing::run_numerant;

// Runs every build with the same arguments (argv[0] the build's own path
// unless given) and expects the same outcome from each.
void expect_all(const std::vector<std::string>& arguments, const Outcome& expected,
                Capture capture = Capture::SEPARATE) {
  for (const std::string& path : executables()) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Outcome got = run_numerant(path, argv, capture);
    EXPECT_EQ(got.out, expected.out) << base_name(path);
    EXPECT_EQ(got.err, expected.err) << base_name(path);
    EXPECT_EQ(got.status, expected.status) << base_name(path);
  }
}

std::string help_for(const std::string& name) {
  return "numerant " + std::string(VERSION) +
         "\n"
         "Converts numbers, sign and fraction included, between any two bases from 2 to 36.\n\n"
         "Usage : " +
         name +
         " [Input base] [Output Base] [[Number 1]...]\n"
         "        Input Base and Output Base must be supplied in Base 10\n\n"
         "        Eg. To convert 14.5 and 2.25 from base 10 to base 2 type:\n\n"
         "            " +
         name + " 10 2 14.5 2.25\n";
}

const std::string D =
    "\nDigits in Input number must be between zero and (Input base - 1).\nInvalid digit(s).\n";
const std::string BAD_INPUT = "Invalid base supplied for Input Number.\n";
const std::string BAD_OUTPUT = "Invalid base supplied for Output Number.\n";

std::string error_line(const std::string& number) {
  return "Error converting number " + number + "\n\n";
}

TEST(Help, WithNoNumberAndItsProgramName) {
  for (const std::string& path : executables()) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"10"}, {"10", "2"}}) {
      std::vector<std::string> argv{path};
      argv.insert(argv.end(), extra.begin(), extra.end());
      EXPECT_EQ(run_numerant(path, argv), (Outcome{help_for(base_name(path)), "", 0}));
    }
    if (!testing::emulator_sets_argv0(testing::emulator())) continue;
    // The name is what follows the last `/` or `\`, however long.
    const std::string long_name(150, 'n');
    EXPECT_EQ(run_numerant(path, {"C:\\DOS\\NUMERANT.EXE"}),
              (Outcome{help_for("NUMERANT.EXE"), "", 0}));
    EXPECT_EQ(run_numerant(path, {"/x/" + long_name, "1", "2"}),
              (Outcome{help_for(long_name), "", 0}));
    EXPECT_EQ(run_numerant(path, {}), (Outcome{help_for(""), "", 0}));
  }
}

TEST(CommandLine, Examples) {
  expect_all({"10", "2", "14.5", "2.25"},
             {"(10) : 14.5 -> (2) : 1110.1\n(10) : 2.25 -> (2) : 10.01\n", "", 2});
  expect_all({"16", "10", "ff"}, {"(16) : ff -> (10) : 255\n", "", 1});
  expect_all({"16abc", "10", "A"}, {"(16) : A -> (10) : 10\n", "", 1});
  // (A Windows command line keeps no line feed or leading blank in an argument.)
  if (!testing::FOREIGN_PROGRAMS) {
    expect_all({" \t 16", "\n+10", "-7F.C"}, {"(16) : -7F.C -> (10) : -127.75\n", "", 1});
  }
  expect_all({"65546", "-65526", "9"}, {"(10) : 9 -> (10) : 9\n", "", 1});
  expect_all(
      {"10", "3", "100000.1"},
      {"(10) : 100000.1 -> (3) : "
       "12002011201.00220022002200220022002200220022010000210021000011010100020220112020121\n",
       "", 1});
  expect_all({"10", "10", "12345678901234567890", "0.99999999999999999999", "-", "-0"},
             {"(10) : 12345678901234567890 -> (10) : 123456789012345680##\n"
              "(10) : 0.99999999999999999999 -> (10) : 0.A\n"
              "(10) : - -> (10) : -0\n(10) : -0 -> (10) : -0\n",
              "", 4});
}

TEST(CommandLine, RefusedNumbers) {
  expect_all(
      {"10", "2", "7", "FF", "3"},
      {"(10) : 7 -> (2) : 111\n(10) : FF -> ?\n(10) : 3 -> (2) : 11\n", D + error_line("FF"), 2});
  expect_all({"abc", "2", "5"}, {"(0) : 5 -> ?\n", BAD_INPUT + error_line("5"), 0});
  expect_all({"1", "10", "5", "6"}, {"(1) : 5 -> ?\n(1) : 6 -> ?\n",
                                     BAD_INPUT + error_line("5") + BAD_INPUT + error_line("6"), 0});
  expect_all({"10", "0", "5"}, {"(10) : 5 -> ?\n", BAD_OUTPUT + error_line("5"), 0});
  expect_all({"0x10", "2", "5"}, {"(0) : 5 -> ?\n", BAD_INPUT + error_line("5"), 0});
  // Options are numbers like any other.
  expect_all({"10", "2", "-h", "--help"}, {"(10) : -h -> ?\n(10) : --help -> ?\n",
                                           D + error_line("-h") + D + error_line("--help"), 0});
  expect_all({"10", "2", "1.2.3.4"}, {"(10) : 1.2.3.4 -> ?\n",
                                      "There are too many radix points in this input value.\n"
                                      "\nThere are too many radix points in this input value.\n" +
                                          error_line("1.2.3.4"),
                                      0});
  // Any bytes are echoed exactly as typed (a Windows C runtime hands its
  // program the arguments in its own code page: not these bytes).
  if (testing::FOREIGN_PROGRAMS) return;
  const std::string odd = "1\xff\x01\r";
  expect_all({"10", "2", odd}, {"(10) : " + odd + " -> ?\n", D + error_line(odd), 0});
}

TEST(CommandLine, NumberLengthLimit) {
  const std::string longest = "-" + std::string(40, '7') + "." + std::string(39, '7');
  ASSERT_EQ(longest.size(), 81U);
  const std::string too_long = longest + "7";
  const Outcome got = run_numerant(executables().front(), {"numerant", "10", "10", longest});
  EXPECT_EQ(got.status, 1);
  expect_all(
      {"10", "10", too_long},
      {"(10) : " + too_long + " -> ?\n",
       "There are too many characters in this input value (at most 81).\n" + error_line(too_long),
       0});
}

TEST(CommandLine, ExitStatusIsTheCountModulo256) {
  for (int count : {255, 256, 257}) {
    std::vector<std::string> arguments{"10", "2"};
    std::string out;
    for (int i = 0; i < count; ++i) {
      arguments.push_back(std::to_string(i));
      out += "(10) : " + std::to_string(i) + " -> (2) : ";
      std::string binary;
      for (int v = i; v > 0; v /= 2) binary.insert(binary.begin(), static_cast<char>('0' + v % 2));
      out += (binary.empty() ? "0" : binary) + "\n";
    }
    expect_all(arguments, {out, "", count % 256});
  }
}

// In one file the messages, written at once, come before the report lines
// still held in the 512-byte block; each full block goes out as it fills.
TEST(Streams, OneFileShowsTheBlocksAsTheyFill) {
  expect_all(
      {"10", "2", "7", "FF", "3"},
      {D + error_line("FF") + "(10) : 7 -> (2) : 111\n(10) : FF -> ?\n(10) : 3 -> (2) : 11\n", "",
       2},
      Capture::COMBINED);

  // A model of the two streams: stderr at once, stdout by 512-byte blocks.
  std::vector<std::string> arguments{"10", "16"};
  std::string file;
  std::string pending;
  auto to_stdout = [&](const std::string& bytes) {
    pending += bytes;
    while (pending.size() >= 512) {
      file += pending.substr(0, 512);
      pending.erase(0, 512);
    }
  };
  for (int i = 0; i < 120; ++i) {
    if (i % 17 == 5) {
      const std::string bad = "x" + std::to_string(i);
      arguments.push_back(bad);
      file += D;
      to_stdout("(10) : " + bad + " -> ?\n");
      file += error_line(bad);
    } else {
      const std::string number = std::to_string(i * 1000003);
      char hex[32];
      std::snprintf(hex, sizeof hex, "%X", i * 1000003);
      arguments.push_back(number);
      to_stdout("(10) : " + number + " -> (16) : " + hex + "\n");
    }
  }
  file += pending;
  int converted = 0;
  for (int i = 0; i < 120; ++i) converted += i % 17 == 5 ? 0 : 1;
  expect_all(arguments, {file, "", converted}, Capture::COMBINED);
}

// On a terminal both streams are unbuffered: everything in the order written.
TEST(Streams, TerminalShowsEverythingInOrder) {
  if (testing::FOREIGN_PROGRAMS) GTEST_SKIP() << "a Linux terminal, not a Windows console";
  expect_all({"10", "2", "7", "FF", "3"},
             {"(10) : 7 -> (2) : 111\n" + D + "(10) : FF -> ?\n" + error_line("FF") +
                  "(10) : 3 -> (2) : 11\n",
              "", 2},
             Capture::TERMINAL);
}

// Every build here, and the reference program of another build when there
// is one (a cross build's x86-64 twin), give the same bytes and status on
// the same random command lines, refused numbers included: natively one in
// every pair of bases, 8 numbers each. Under an emulator or the sanitizers,
// where each start costs far more than the numbers it converts, a fifth of
// the starts: a fifth of the pairs (those whose sum is a multiple of 5, so
// every input base with 7 output bases and every output base with 7 input
// bases), 15 numbers each. A port's faults are in its arithmetic,
// which each number exercises through its input base's powers and its
// output base's digit loop, and in its C library's streams and arguments,
// which every start exercises.
TEST(Builds, AgreeOnRandomCommandLines) {
  const std::vector<std::string> paths = executables();
  const std::string reference = NUMERANT_REFERENCE_PROGRAM;
  if (reference.empty()) {
    std::cout << "No reference program (NUMERANT_REFERENCE_PROGRAM is not set): the programs "
                 "here are compared with one another only.\n";
  }
  testing::RandomNumbers random(8086);
  const bool fewer_starts = NUMERANT_E2E_FEWER_STARTS != 0;
  const int pair_stride = fewer_starts ? 5 : 1;
  const int per_line = fewer_starts ? 15 : 8;
  for (int input = 2; input <= 36; ++input) {
    for (int output = 2; output <= 36; ++output) {
      if ((input + output) % pair_stride != 0) continue;
      std::vector<std::string> argv{"numerant", std::to_string(input), std::to_string(output)};
      for (int i = 0; i < per_line; ++i) {
        std::string number = random.next(input);
        if (random.below(20) == 0) number += random.below(2) == 0 ? "." : "Z@";
        argv.push_back(number);
      }
      const Outcome first = run_numerant(paths.front(), argv);
      for (std::size_t b = 1; b < paths.size(); ++b) {
        ASSERT_EQ(run_numerant(paths[b], argv), first)
            << base_name(paths[b]) << " and " << base_name(paths.front()) << " differ on "
            << testing::joined(argv);
      }
      if (!reference.empty()) {
        ASSERT_EQ(testing::run_program(reference, argv), first)
            << base_name(paths.front()) << " and the reference " << reference << " differ on "
            << testing::joined(argv);
      }
    }
  }
}

}  // namespace
}  // namespace numerant
