// The manual page names every message the program can write, word for
// word: read from the code's own constants, so the two cannot drift.
#include <gtest/gtest.h>

#include <fstream>
#include <numerant/messages.hpp>
#include <sstream>
#include <string>

#include "cli/front_end.hpp"

namespace numerant {
namespace {

// The page's text with roff's escaped minus signs as plain ones.
std::string manual_text() {
  std::ifstream in(NUMERANT_MANUAL_PAGE);
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  return page;
}

TEST(ManualPage, NamesEveryMessage) {
  const std::string page = manual_text();
  ASSERT_FALSE(page.empty()) << NUMERANT_MANUAL_PAGE;
  for (std::string_view message : message::ALL) {
    // The words of the message, without its line breaks.
    std::string words(message);
    while (!words.empty() && words.front() == '\n') words.erase(0, 1);
    while (!words.empty() && words.back() == '\n') words.pop_back();
    EXPECT_NE(page.find(words), std::string::npos) << "missing: " << words;
  }
  std::string failure(cli::OUTPUT_FAILED);
  failure.pop_back();  // its line feed
  EXPECT_NE(page.find(failure), std::string::npos) << "missing: " << failure;
  std::string error_line(cli::ERROR_LINE);
  error_line.pop_back();  // the trailing space, before the number
  EXPECT_NE(page.find(error_line), std::string::npos);
  EXPECT_NE(page.find("numerant " + std::string(VERSION)), std::string::npos);
}

}  // namespace
}  // namespace numerant
