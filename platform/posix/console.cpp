#include "platform/posix/console.hpp"

#include <sys/uio.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace numerant::console {
namespace {

constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

// The most parts one message has (a report line has seven).
constexpr std::size_t MAX_PARTS = 16;

// Writes every byte of the vectors, resuming after short writes and
// interruptions. A stream that fails for good (a closed pipe, a full disk)
// loses the rest of this write; the run itself goes on, as the exit status
// counts conversions, not bytes written.
void write_all(int fd, iovec* vectors, int count) {
  while (count > 0) {
    const ssize_t written = ::writev(fd, vectors, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= vectors->iov_len) {
      left -= vectors->iov_len;
      ++vectors;
      --count;
    }
    if (count > 0) {
      vectors->iov_base = static_cast<char*>(vectors->iov_base) + left;
      vectors->iov_len -= left;
    }
  }
}

void write_parts(int fd, std::initializer_list<std::string_view> parts) {
  assert(parts.size() <= MAX_PARTS);
  iovec vectors[MAX_PARTS];
  int count = 0;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    vectors[count].iov_base = const_cast<char*>(part.data());
    vectors[count].iov_len = part.size();
    ++count;
  }
  write_all(fd, vectors, count);
}

// Standard output: the terminal check is made once, at the first write.
class OutputStream {
 public:
  void write(std::initializer_list<std::string_view> parts) {
    if (!mode_known_) {
      unbuffered_ = ::isatty(STANDARD_OUTPUT) == 1;
      mode_known_ = true;
    }
    if (unbuffered_) {
      write_parts(STANDARD_OUTPUT, parts);
      return;
    }
    std::size_t total = 0;
    for (std::string_view part : parts) total += part.size();
    if (total <= OUTPUT_BLOCK_SIZE - used_) {  // the usual case: it fits the block
      for (std::string_view part : parts) {
        std::memcpy(block_ + used_, part.data(), part.size());
        used_ += part.size();
      }
      if (used_ == OUTPUT_BLOCK_SIZE) flush();
      return;
    }
    for (std::string_view part : parts) buffer(part);
  }

  void flush() {
    if (used_ == 0) return;
    iovec vector{block_, used_};
    write_all(STANDARD_OUTPUT, &vector, 1);
    used_ = 0;
  }

 private:
  void buffer(std::string_view part) {
    while (!part.empty()) {
      const std::size_t room = OUTPUT_BLOCK_SIZE - used_;
      const std::size_t taken = part.size() < room ? part.size() : room;
      std::memcpy(block_ + used_, part.data(), taken);
      used_ += taken;
      part.remove_prefix(taken);
      if (used_ == OUTPUT_BLOCK_SIZE) flush();
    }
  }

  char block_[OUTPUT_BLOCK_SIZE];
  std::size_t used_ = 0;
  bool mode_known_ = false;
  bool unbuffered_ = false;
};

OutputStream standard_output;

struct Redirection {
  Sink sink = nullptr;
  void* context = nullptr;
};
Redirection error_redirection;
Redirection output_redirection;

}  // namespace

void write_error(std::initializer_list<std::string_view> parts) {
  if (error_redirection.sink != nullptr) {
    error_redirection.sink(parts, error_redirection.context);
    return;
  }
  write_parts(STANDARD_ERROR, parts);
}

void write_output(std::initializer_list<std::string_view> parts) {
  if (output_redirection.sink != nullptr) {
    output_redirection.sink(parts, output_redirection.context);
    return;
  }
  standard_output.write(parts);
}

void set_error_sink(Sink sink, void* context) {
  error_redirection = {sink, context};
}

void set_output_sink(Sink sink, void* context) {
  output_redirection = {sink, context};
}

void flush_output() {
  standard_output.flush();
}

}  // namespace numerant::console
