// Fuzz target: the whole run on arbitrary argument vectors. The input is
// split at NUL bytes into the arguments (the first is the program path);
// both output streams are captured, message by message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/front_end.hpp"
#include "cli/streams.hpp"

namespace {

using namespace numerant;
using namespace numerant::cli;

struct Message {
  bool on_error_stream;
  std::string text;
};

// Both streams, every write kept as one message.
class CapturedStreams final : public Streams {
 public:
  std::vector<Message> written;

  // Each line its own write, so that each can be told apart.
  [[nodiscard]] bool output_takes_lines() override { return true; }
  bool write_output(std::initializer_list<std::string_view> parts) override {
    add(false, parts);
    return true;
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return delivered_; }
  void write_error(std::initializer_list<std::string_view> parts) override { add(true, parts); }

 private:
  void add(bool on_error_stream, std::initializer_list<std::string_view> parts) {
    written.push_back({on_error_stream, {}});
    for (std::string_view part : parts) written.back().text.append(part);
    if (!on_error_stream) delivered_ += written.back().text.size();
  }
  std::uint64_t delivered_ = 0;
};

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) arguments.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  CapturedStreams streams;
  const std::vector<Message>& written = streams.written;
  const int status = run(static_cast<int>(arguments.size()), argv.data(), streams);

  if (arguments.size() <= 3) {
    require(status == 0, "the help exits with 0");
    require(written.size() == 2 && !written[0].on_error_stream && !written[1].on_error_stream,
            "the help is two writes on standard output");
    require(starts_with(written[1].text, "Usage : "), "the usage text");
    return 0;
  }

  // Every number: its messages, its one report line, and for a refusal the
  // error line, in that order.
  const std::string base = "(" + std::to_string(read_base(arguments[1].c_str())) + ") : ";
  std::size_t next = 0;
  unsigned converted = 0;
  for (std::size_t n = 3; n < arguments.size(); ++n) {
    while (next < written.size() && written[next].on_error_stream) ++next;
    require(next < written.size(), "a report line for every number");
    const std::string& line = written[next++].text;
    require(starts_with(line, base + arguments[n] + " -> "), "the line echoes the number");
    if (ends_with(line, " -> ?\n") && line.size() == base.size() + arguments[n].size() + 6) {
      require(next < written.size() && written[next].on_error_stream &&
                  written[next].text == "Error converting number " + arguments[n] + "\n\n",
              "the error line follows a refusal");
      ++next;
    } else {
      require(ends_with(line, "\n"), "a report line ends the line");
      ++converted;
    }
  }
  require(next == written.size(), "nothing after the last number");
  require(status == static_cast<int>(converted % 256), "the status counts conversions");
  return 0;
}
