#include "platform/file_stream.hpp"

#include <cerrno>

namespace numerant::platform {
namespace {

// The most parts handed to one writev; a message with more is written in
// several, in order (no message of the program has more than seven).
constexpr std::size_t MAX_PARTS = 16;

}  // namespace

bool FileStream::write_vectors(iovec* vectors, int count) {
  int without_progress = 0;
  while (count > 0) {
    const ssize_t written = system_write_(fd_, vectors, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait_until_writable(fd_);
        continue;
      }
      failed_ = true;
      return false;
    }
    if (written == 0) {  // every vector here holds at least one byte
      if (++without_progress >= MAX_WRITES_WITHOUT_PROGRESS) {
        failed_ = true;
        return false;
      }
      continue;
    }
    without_progress = 0;
    auto left = static_cast<std::size_t>(written);
    delivered_ += left;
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
  return true;
}

bool FileStream::write(std::initializer_list<std::string_view> parts) {
  if (failed_) return false;
  iovec vectors[MAX_PARTS];
  int count = 0;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (count == static_cast<int>(MAX_PARTS)) {
      if (!write_vectors(vectors, count)) return false;
      count = 0;
    }
    vectors[count].iov_base = const_cast<char*>(part.data());
    vectors[count].iov_len = part.size();
    ++count;
  }
  return write_vectors(vectors, count);
}

}  // namespace numerant::platform
