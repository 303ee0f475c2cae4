// Captures what the code under test writes on a file descriptor (the
// process's standard output or standard error, as the streams write them)
// into a string.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace numerant::testing {

class Capture {
 public:
  explicit Capture(int fd) : fd_(fd), file_(std::tmpfile()), saved_(::dup(fd)) {
    ::dup2(::fileno(file_), fd_);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture() {
    restore();
    std::fclose(file_);
  }

  // Everything written since the capture began; ends the capture.
  std::string text() {
    restore();
    std::string captured;
    std::rewind(file_);
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) captured.append(chunk, got);
    return captured;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, fd_);
    ::close(saved_);
    saved_ = -1;
  }

  int fd_;
  std::FILE* file_;
  int saved_;
};

}  // namespace numerant::testing
