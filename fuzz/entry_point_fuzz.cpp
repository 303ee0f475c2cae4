// Fuzz target: the whole run on arbitrary argument vectors, twice. First
// over a stand-in that takes every line as it is made and never fails,
// whose writes show the run's structure; then over the process's own
// streams (platform/file_stream.hpp) in lines or in 512-byte blocks, with a
// system write that follows a script: whole writes, short ones,
// interruptions, a full pipe, writes that take nothing, EIO and ENOSPC. The
// bytes that reach standard output must be a prefix of the first run's
// output, in whole blocks but for the last, and the status must count the
// converted lines that arrived whole.
//
// The input: one byte of mode (bit 0: standard output takes lines; bits 1
// to 4: the script's length n), n bytes of script (a step for each write to
// standard output; past them every write is whole), then the arguments,
// split at NUL bytes (the first is the program path).
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/front_end.hpp"
#include "cli/streams.hpp"
#include "platform/file_stream.hpp"

namespace {

using namespace numerant;
using namespace numerant::cli;
using namespace numerant::platform;  // iovec and ssize_t, as the system has them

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
#ifdef NUMERANT_FUZZ_PLANT_LOST_BYTE
    std::_Exit(1);  // the canary's replay reports and stops as a test does
#else
    std::abort();
#endif
  }
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The scripted system write: each call to standard output takes the next
// step of the script; standard error takes every byte, each call one
// message.
struct Script {
  const std::uint8_t* steps = nullptr;
  std::size_t count = 0;
  std::size_t next = 0;
  std::string output;               // the bytes standard output took
  std::vector<std::string> errors;  // standard error's messages
};
Script script;

std::size_t take(std::string& into, const iovec* vectors, int count, std::size_t most) {
  std::size_t taken = 0;
  for (int i = 0; i < count && taken < most; ++i) {
    const std::size_t part = std::min(vectors[i].iov_len, most - taken);
    into.append(static_cast<const char*>(vectors[i].iov_base), part);
    taken += part;
  }
  return taken;
}

ssize_t scripted_write(int fd, const iovec* vectors, int count) {
  if (fd != 1) {
    script.errors.emplace_back();
    return static_cast<ssize_t>(take(script.errors.back(), vectors, count, SIZE_MAX));
  }
  // Past the script's end every write is whole, so that no run retries
  // for ever.
  const std::uint8_t step = script.next < script.count ? script.steps[script.next++] : 7;
  switch (step & 7) {
    case 0: errno = EINTR; return -1;
    case 1: errno = EAGAIN; return -1;
    case 2: return 0;
    case 3: errno = EIO; return -1;
    case 4: errno = ENOSPC; return -1;
    case 5: return static_cast<ssize_t>(take(script.output, vectors, count, (step >> 3) + 1U));
    default: {
      const std::size_t taken = take(script.output, vectors, count, SIZE_MAX);
#ifdef NUMERANT_FUZZ_PLANT_LOST_BYTE
      // The planted fault: a block's last byte lost, its write reported whole.
      if (taken >= OUTPUT_BLOCK_SIZE) script.output.pop_back();
#endif
      return static_cast<ssize_t>(taken);
    }
  }
}

class ScriptedStreams final : public Streams {
 public:
  explicit ScriptedStreams(bool takes_lines) : takes_lines_(takes_lines) {}
  std::vector<std::string> requested;  // each write the run asked for

  [[nodiscard]] bool output_takes_lines() override { return takes_lines_; }
  bool write_output(std::initializer_list<std::string_view> parts) override {
    requested.emplace_back();
    for (std::string_view part : parts) requested.back().append(part);
    return output_.write(parts);
  }
  [[nodiscard]] std::uint64_t output_delivered() const override { return output_.delivered(); }
  void write_error(std::initializer_list<std::string_view> parts) override { error_.write(parts); }
  [[nodiscard]] bool failed() const { return output_.failed(); }

 private:
  bool takes_lines_;
  platform::FileStream output_{1, scripted_write};
  platform::FileStream error_{2, scripted_write};
};

// The run again over the scripted streams, held to the whole run's lines
// (`lines`, each with whether it is a converted number's) and messages.
void check_scripted_run(bool takes_lines, const std::vector<const char*>& argv,
                        const std::vector<std::pair<std::string, bool>>& lines,
                        const std::vector<std::string>& whole_errors) {
  script.next = 0;
  script.output.clear();
  script.errors.clear();
  ScriptedStreams streams(takes_lines);
  const int status = run(static_cast<int>(argv.size()) - 1, argv.data(), streams);

  std::string whole;
  for (const auto& line : lines) whole += line.first;
  std::string asked;
  for (const std::string& write : streams.requested) asked += write;
  require(whole.compare(0, asked.size(), asked) == 0 && (streams.failed() || asked == whole),
          "the run asks to write its whole output, or a prefix of it after a failure");
  require(asked.compare(0, script.output.size(), script.output) == 0,
          "the bytes delivered are a prefix of those asked for");
  require(script.output.size() == streams.output_delivered(),
          "the count of bytes delivered is the bytes that arrived");
  require(streams.failed() || script.output == asked,
          "every byte arrives unless the stream failed");
  if (!takes_lines) {
    for (std::size_t i = 0; i + 1 < streams.requested.size(); ++i) {
      require(streams.requested[i].size() == OUTPUT_BLOCK_SIZE, "blocks of 512 bytes but the last");
    }
  }

  // The messages: the whole run's, as far as the run went, and the failure's.
  std::vector<std::string> errors = script.errors;
  if (streams.failed()) {
    require(!errors.empty() && errors.back() == OUTPUT_FAILED, "a failure is reported");
    errors.pop_back();
  }
  require(errors.size() <= whole_errors.size() &&
              std::equal(errors.begin(), errors.end(), whole_errors.begin()),
          "the messages are the whole run's, in order");

  if (argv.size() - 1 <= 3) {
    require(status == (streams.failed() ? HELP_NOT_WRITTEN : 0), "the help's status");
    return;
  }
  unsigned arrived = 0;
  std::size_t end = 0;
  for (const auto& line : lines) {
    end += line.first.size();
    if (end > script.output.size()) break;
    if (line.second) ++arrived;
  }
  require(status == static_cast<int>(arrived % 256),
          "the status counts the converted lines that arrived whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool takes_lines = (data[0] & 1) != 0;
  script.count = std::min<std::size_t>((data[0] >> 1) & 15U, size - 1);
  script.steps = data + 1;
  const std::size_t arguments_at = 1 + script.count;
  std::vector<std::string> arguments;
  std::string current;
  for (std::size_t i = arguments_at; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > arguments_at) arguments.push_back(current);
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
    check_scripted_run(takes_lines, argv, {{written[0].text, false}, {written[1].text, false}}, {});
    return 0;
  }

  // Every number: its messages, its one report line, and for a refusal the
  // error line, in that order.
  const std::string base = "(" + std::to_string(read_base(arguments[1].c_str())) + ") : ";
  std::size_t next = 0;
  unsigned converted = 0;
  std::vector<std::pair<std::string, bool>> lines;
  std::vector<std::string> errors;
  for (const Message& message : written) {
    if (message.on_error_stream) errors.push_back(message.text);
  }
  for (std::size_t n = 3; n < arguments.size(); ++n) {
    while (next < written.size() && written[next].on_error_stream) ++next;
    require(next < written.size(), "a report line for every number");
    const std::string& line = written[next++].text;
    require(starts_with(line, base + arguments[n] + " -> "), "the line echoes the number");
    const bool refused =
        ends_with(line, " -> ?\n") && line.size() == base.size() + arguments[n].size() + 6;
    lines.emplace_back(line, !refused);
    if (refused) {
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
  check_scripted_run(takes_lines, argv, lines, errors);
  return 0;
}
