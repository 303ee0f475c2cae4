// The end-to-end tests start a program again where wine failed around it,
// and nowhere else: shown with a stand-in for wine, a shell script named
// like it, that fails as wine does, or writes a wrong byte as a faulty
// program would, and counts its starts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/programs.hpp"

namespace numerant {
namespace {

using testing::Outcome;

const std::string LINE = "(10) : 14.5 -> (2) : 1110.1\n";
const std::string PAGE_FAULT =
    "wine: Unhandled page fault on read access to 0000000000000008 at address "
    "000000031CAA2391 (thread 0024), starting debugger...\n";

// A folder with the stand-in `wine` and its count of starts. Each start
// adds one to the count, then behaves as MODE says for that start:
//   fault-first   wine's own page fault on the first start, then the line
//   fault-always  the page fault on every start (a program that faults)
//   wrong-byte    the line with one byte wrong (a program's own fault)
//   launcher      wine's launcher failing on the first start, then the line
//   server        wine's server gone on the first start, then the line
class WineStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/numerant-wine-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
    std::ofstream script(wine());
    script << "#!/bin/sh\n"
              "mode=$1; count=$2\n"
              "n=$(( $(cat \"$count\" 2>/dev/null || echo 0) + 1 )); echo $n > \"$count\"\n"
              "case $mode:$n in\n"
              "  fault-first:1|fault-always:*) printf '%s' '"
           << PAGE_FAULT
           << "' >&2; exit 5;;\n"
              "  launcher:1) echo 'ShellExecuteEx failed: File not found.'; exit 1;;\n"
              "  server:1) echo 'wine client error:0: recvmsg: Connection reset by peer' >&2;"
              " exit 1;;\n"
              "  wrong-byte:*) printf '(10) : 14.5 -> (2) : 1111.1\\n'; exit 1;;\n"
              "esac\n"
              "printf '(10) : 14.5 -> (2) : 1110.1\\n'; exit 1\n";
    script.close();
    ASSERT_EQ(::chmod(wine().c_str(), 0755), 0);
  }
  void TearDown() override {
    std::remove(wine().c_str());
    std::remove(count().c_str());
    ::rmdir(folder_.c_str());
  }

  std::string wine() const { return folder_ + "/wine"; }
  std::string count() const { return folder_ + "/starts"; }

  // The outcome through the stand-in in `mode`, and how often it started.
  Outcome run(const std::string& mode, int& tries) const {
    return testing::run_through({wine(), mode, count()}, "numerant-186.exe",
                                {"numerant-186.exe", "10", "2", "14.5"}, testing::Capture::SEPARATE,
                                &tries);
  }

  std::string folder_;
};

// Each of wine's own faults on the first start: started again, once.
TEST_F(WineStandIn, ItsOwnFaultsAreStartedAgain) {
  for (const char* mode : {"fault-first", "launcher", "server"}) {
    std::remove(count().c_str());  // each mode from its first start
    int tries = 0;
    EXPECT_EQ(run(mode, tries), (Outcome{LINE, "", 1})) << mode;
    EXPECT_EQ(tries, 2) << mode;
  }
}

// A wrong byte is the program's: reported from the first start.
TEST_F(WineStandIn, AWrongByteIsReportedAtOnce) {
  int tries = 0;
  const Outcome got = run("wrong-byte", tries);
  EXPECT_NE(got, (Outcome{LINE, "", 1}));
  EXPECT_EQ(tries, 1);
}

// A fault on every start is reported, after the few starts allowed.
TEST_F(WineStandIn, AFaultOnEveryStartIsReported) {
  int tries = 0;
  EXPECT_EQ(run("fault-always", tries), (Outcome{"", PAGE_FAULT, 5}));
  EXPECT_EQ(tries, testing::WINE_TRIES);
}

// The same message from a program under another emulator is its own.
TEST(NotWine, ThePageFaultMessageIsNoReasonToStartAgain) {
  const Outcome faulted{"", PAGE_FAULT, 5};
  EXPECT_FALSE(testing::wine_failed_around_it({"qemu-s390x"}, faulted));
  EXPECT_FALSE(testing::wine_failed_around_it({}, faulted));
  EXPECT_TRUE(testing::wine_failed_around_it({"/usr/bin/wine"}, faulted));
  // Half of the message is not wine's fault.
  EXPECT_FALSE(testing::wine_failed_around_it(
      {"/usr/bin/wine"}, Outcome{"", "wine: Unhandled page fault on read access\n", 5}));
}

}  // namespace
}  // namespace numerant
