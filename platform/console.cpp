/*
 * Delivers messages, given as lists of parts, to a file descriptor, either directly or gathered
 * into blocks. BufferedStream picks the mode at its first write: a terminal gets each message at
 * once through FileStream, while other output collects in block_ until that fills or flush is
 * called. A write that fails sets failed_ in FileStream, and both streams refuse further messages
 * while it is set.
 */
#include "platform/console.hpp"

#include <cerrno>
#include <cstring>

namespace numerant::platform {
namespace {

// The most parts handed to one writev; a message with more is written in
// several, in order (no message of the program has more than seven).
constexpr std::size_t MAX_PARTS = 16;

}  // namespace

// Uses up the caller's array: entries are skipped or trimmed in place as bytes are delivered, so a
// retry resumes exactly where the last write stopped.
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
    // With parts of 5 and 8 bytes and 7 written, the first is dropped and the second resumes 2
    // bytes in, with 6 left.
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
    // An empty part takes no slot, since write_vectors counts a zero-byte write as lack of
    // progress.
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

bool BufferedStream::write(std::initializer_list<std::string_view> parts) {
  if (file_.failed()) return false;
  if (!mode_known_) {
    unbuffered_ = is_terminal(file_.fd());
    mode_known_ = true;
  }
  if (unbuffered_) return file_.write(parts);
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  // Between calls used_ stays below the block size, so this subtraction cannot wrap.
  if (total <= OUTPUT_BLOCK_SIZE - used_) {  // the usual case: it fits the block
    for (std::string_view part : parts) {
      std::memcpy(block_ + used_, part.data(), part.size());
      used_ += part.size();
    }
    return used_ < OUTPUT_BLOCK_SIZE || flush();
  }
  for (std::string_view part : parts) {
    if (!buffer(part)) return false;
  }
  return true;
}

bool BufferedStream::buffer(std::string_view part) {
  while (!part.empty()) {
    const std::size_t room = OUTPUT_BLOCK_SIZE - used_;
    const std::size_t taken = part.size() < room ? part.size() : room;
    std::memcpy(block_ + used_, part.data(), taken);
    used_ += taken;
    part.remove_prefix(taken);
    if (used_ == OUTPUT_BLOCK_SIZE && !flush()) return false;
  }
  return true;
}

bool BufferedStream::flush() {
  if (used_ == 0) return !file_.failed();
  const std::size_t used = used_;
  // Emptied before the write, so a block that fails is not sent again by a later flush.
  used_ = 0;
  return file_.write({std::string_view(block_, used)});
}

}  // namespace numerant::platform
