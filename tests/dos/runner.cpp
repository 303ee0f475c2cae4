// RUNNER.COM: runs the DOS programs on a list of command lines, in one
// DOSBox start, and keeps what each wrote and its status. (DOSBox's shell
// can redirect standard output but not standard error, and a batch file can
// only test a status against thresholds.)
//
// Reads CASES.TXT, one case a line: a program's file name, a space, and the
// command tail to start it with (at most 126 characters); the name may be
// followed by ">FILE", where standard output goes instead of T\OUT.TMP (a
// drive of its own, say). For each case,
// points handles 1 and 2 at the files T\OUT.TMP and T\ERR.TMP, starts the
// program (int 21h function 4B00h), takes its status (function 4Dh) and
// appends to RESULTS.TXT a header line, "#<status> <stdout bytes> <stderr
// bytes>" and CR LF, then the two files' bytes. Its own status is 0 when
// every case ran, 1 when one could not be started or its files not made
// (its header says "#!").
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/dos/dos.hpp"

namespace dos = numerant::platform::dos;

// Where EXEC may leave SS:SP anywhere: the stack pointer, kept at an
// address of this segment, which CS still reaches.
extern "C" std::uint32_t numerant_runner_stack;
std::uint32_t numerant_runner_stack = 0;

namespace {

// Function 4Ah: the program's memory block cut to its one 64 KiB segment,
// so that DOS has memory for the programs it starts.
bool keep_one_segment() {
  std::uint16_t ax = 0x4A00;
  bool carry = false;
  std::uint16_t psp = 0;
  asm volatile("movw %%cs, %0" : "=r"(psp));
  asm volatile("movw %w3, %%es\n\tint $0x21\n\tpushw %%ds\n\tpopw %%es"
               : "+a"(ax), "=@ccc"(carry)
               : "b"(std::uint16_t{0x1000}), "r"(psp)
               : "memory");
  return !carry;
}

// EXEC's parameter block: the environment (0: a copy of ours), the command
// tail and two file control blocks, each a far pointer (offset, segment).
struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment;
  std::uint16_t tail_offset, tail_segment;
  std::uint16_t first_fcb_offset, first_fcb_segment;
  std::uint16_t second_fcb_offset, second_fcb_segment;
};

// Function 4B00h: loads and runs a program, and 4Dh: its status.
bool run(const char* program, const char* tail, int& status) {
  static char blank_fcb[16] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::uint16_t segment = 0;
  asm volatile("movw %%cs, %0" : "=r"(segment));
  static ExecBlock block;
  block = {0,       dos::offset_of(tail),      segment, dos::offset_of(blank_fcb),
           segment, dos::offset_of(blank_fcb), segment};
  std::uint16_t ax = 0x4B00;
  bool carry = false;
  asm volatile(
      "pushl %%ebp\n\t"
      "movl %%esp, %%cs:numerant_runner_stack\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bp\n\t"
      "movw %%bp, %%ss\n\t"
      "movl %%cs:numerant_runner_stack, %%esp\n\t"
      "movw %%bp, %%ds\n\t"
      "movw %%bp, %%es\n\t"
      "popl %%ebp"
      : "+a"(ax), "=@ccc"(carry)
      : "d"(dos::offset_of(program)), "b"(dos::offset_of(&block))
      : "ecx", "esi", "edi", "memory");
  if (carry) return false;
  std::uint16_t code = 0x4D00;
  asm volatile("int $0x21" : "+a"(code));
  status = code & 0xFF;
  return true;
}

void write_all(std::uint16_t handle, const char* data, std::size_t length) {
  while (length > 0) {
    const auto part = static_cast<std::uint16_t>(length > 0x4000 ? 0x4000 : length);
    const dos::Result r = dos::write(handle, data, part);
    if (r.failed || r.value == 0) return;
    data += r.value;
    length -= r.value;
  }
}

// The bytes of a file, appended to `results`; their count.
std::uint32_t append_file(const char* name, std::uint16_t results, bool copy) {
  const dos::Result opened = dos::open_to_read(name);
  if (opened.failed) return 0;
  static char buffer[1024];
  std::uint32_t total = 0;
  while (true) {
    const dos::Result r = dos::read(opened.value, buffer, sizeof buffer);
    if (r.failed || r.value == 0) break;
    if (copy) write_all(results, buffer, r.value);
    total += r.value;
  }
  dos::close(opened.value);
  return total;
}

void append_number(char*& out, std::uint32_t n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) *out++ = digits[--count];
}

// Reads CASES.TXT a line at a time.
class Lines {
 public:
  explicit Lines(std::uint16_t handle) : handle_(handle) {}
  // The next line without its CR LF; false at the end.
  bool next(char* line, std::size_t capacity) {
    std::size_t length = 0;
    bool any = false;
    while (true) {
      if (at_ == filled_) {
        const dos::Result r = dos::read(handle_, buffer_, sizeof buffer_);
        if (r.failed || r.value == 0) break;
        filled_ = r.value;
        at_ = 0;
      }
      const char ch = buffer_[at_++];
      any = true;
      if (ch == '\n') break;
      if (ch != '\r' && length + 1 < capacity) line[length++] = ch;
    }
    line[length] = 0;
    return any;
  }

 private:
  std::uint16_t handle_;
  char buffer_[512];
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
};

// In a folder of their own, which a test may put on a file system apart.
constexpr const char* OUT_FILE = "T\\OUT.TMP";
constexpr const char* ERR_FILE = "T\\ERR.TMP";

}  // namespace

int main(int, char**) {
  if (!keep_one_segment()) return 1;
  const dos::Result cases = dos::open_to_read("CASES.TXT");
  const dos::Result results = dos::create("RESULTS.TXT");
  if (cases.failed || results.failed) return 1;
  Lines lines(cases.value);
  static char line[256];
  static char program[16];
  static char out_file[64];
  static char tail[dos::MAX_COMMAND_TAIL + 2];
  int failures = 0;
  while (lines.next(line, sizeof line)) {
    if (line[0] == 0) continue;
    std::size_t i = 0;
    for (; line[i] != 0 && line[i] != ' ' && line[i] != '>' && i + 1 < sizeof program; ++i) {
      program[i] = line[i];
    }
    program[i] = 0;
    const char* out_name = OUT_FILE;
    if (line[i] == '>') {
      std::size_t n = 0;
      for (++i; line[i] != 0 && line[i] != ' ' && n + 1 < sizeof out_file; ++i) {
        out_file[n++] = line[i];
      }
      out_file[n] = 0;
      out_name = out_file;
    }
    if (line[i] == ' ') ++i;
    std::size_t length = 0;
    // The tail as DOS passes it: after the name, its separating space kept.
    tail[1] = ' ';
    length = 1;
    for (; line[i] != 0 && length < static_cast<std::size_t>(dos::MAX_COMMAND_TAIL); ++i) {
      tail[1 + length++] = line[i];
    }
    if (length == 1) length = 0;  // no arguments: an empty tail
    tail[0] = static_cast<char>(length);
    tail[1 + length] = '\r';

    // Handles 1 and 2 on the case's files; every step checked, since a
    // program started on the runner's own handles would write on the console.
    const dos::Result out = dos::create(out_name);
    const dos::Result err = dos::create(ERR_FILE);
    const dos::Result saved_out = dos::duplicate(1);
    const dos::Result saved_err = dos::duplicate(2);
    bool ready = !out.failed && !err.failed && !saved_out.failed && !saved_err.failed;
    ready = ready && !dos::duplicate_onto(out.value, 1).failed;
    ready = ready && !dos::duplicate_onto(err.value, 2).failed;
    if (!out.failed) dos::close(out.value);
    if (!err.failed) dos::close(err.value);
    int status = 0;
    const bool started = ready && run(program, tail, status);
    if (!saved_out.failed) {
      dos::duplicate_onto(saved_out.value, 1);
      dos::close(saved_out.value);
    }
    if (!saved_err.failed) {
      dos::duplicate_onto(saved_err.value, 2);
      dos::close(saved_err.value);
    }

    char header[48];
    char* h = header;
    *h++ = '#';
    if (started) {
      append_number(h, static_cast<std::uint32_t>(status));
    } else {
      *h++ = '!';
      ++failures;
    }
    for (const std::uint32_t n : {append_file(out_name, results.value, false),
                                  append_file(ERR_FILE, results.value, false)}) {
      *h++ = ' ';
      append_number(h, n);
    }
    *h++ = '\r';
    *h++ = '\n';
    write_all(results.value, header, static_cast<std::size_t>(h - header));
    append_file(out_name, results.value, true);
    append_file(ERR_FILE, results.value, true);
  }
  dos::close(results.value);
  return failures == 0 ? 0 : 1;
}
