// The start of a DOS program (.COM): the stack made flat, the
// uninitialised data zeroed, the environment read (the program's path,
// NO87 and CMDLINE), the arithmetic chosen, the command tail split into
// arguments as DOS C programs split it (the whole line from CMDLINE where
// DOS cut the tail at its 126 characters; without it, the cut said and
// its last number left out), the program's path as the first, main
// called, and its status handed to DOS.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dos/arguments.hpp"
#include "platform/dos/arithmetic_choice.hpp"
#include "platform/dos/coprocessor.hpp"
#include "platform/dos/dos.hpp"

// The ends of the zero-initialised data, from the linker script.
extern "C" char __bss_start[];
extern "C" char __bss_end[];

namespace numerant::platform::dos {
namespace {

// The name a program goes by where DOS (before 3.0) does not pass its path.
#ifndef NUMERANT_DOS_NAME
#define NUMERANT_DOS_NAME "NUMERANT.COM"
#endif

char tail[MAX_COMMAND_TAIL + 1];
char path[MAX_PATH + 1];
char full_line[MAX_FULL_LINE + 1];
char text[MAX_FULL_LINE + 1];
char* pointers[MAX_ARGUMENTS + 2];

bool no87 = false;  // the environment has NO87: leave any coprocessor alone
// Where CMDLINE's value starts in the environment's segment, if it is there.
std::uint32_t cmdline_at = 0;
bool has_cmdline = false;

// Whether the environment string at `at` is the variable `name` (which
// ends with its '='), whatever its value.
template <std::size_t N>
bool is_variable(std::uint16_t segment, std::uint32_t at, const char (&name)[N]) {
  for (std::uint32_t i = 0; i + 1 < N; ++i) {
    if (at + i >= 0xFFFF || far_byte(segment, static_cast<std::uint16_t>(at + i)) != name[i]) {
      return false;
    }
  }
  return true;
}

void note_variable(std::uint16_t segment, std::uint32_t at) {
  if (is_variable(segment, at, "NO87=")) no87 = true;
  if (is_variable(segment, at, "CMDLINE=")) {
    has_cmdline = true;
    cmdline_at = at + sizeof "CMDLINE=" - 1;
  }
}

void use_fallback_name() {
  const char fallback[] = NUMERANT_DOS_NAME;
  for (std::size_t i = 0; i < sizeof fallback; ++i) path[i] = fallback[i];
}

// The environment's strings (each ended by a zero byte, the last by a
// second one: an empty environment is the two alone) and, after them, DOS
// 3 and later put a count word and the program's path. Before DOS 3, or in
// an environment that does not end within its segment, the path is the
// fallback name.
void read_environment() {
  use_fallback_name();
  const auto segment = static_cast<std::uint16_t>(psp_byte(ENVIRONMENT_SEGMENT) |
                                                  psp_byte(ENVIRONMENT_SEGMENT + 1) << 8);
  if (segment == 0) return;
  std::uint32_t at = 0;
  bool string_start = true;
  while (at + 1 < 0xFFFF && (far_byte(segment, static_cast<std::uint16_t>(at)) != 0 ||
                             far_byte(segment, static_cast<std::uint16_t>(at + 1)) != 0)) {
    if (string_start) note_variable(segment, at);
    string_start = far_byte(segment, static_cast<std::uint16_t>(at)) == 0;
    ++at;
  }
  if (string_start) note_variable(segment, at);
  if (major_version() < 3 || at + 4 >= 0xFFFF) return;
  at += 4;  // past the pair of zero bytes and the count word
  std::size_t length = 0;
  while (length < MAX_PATH && at + length < 0xFFFF) {
    const auto ch = static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(at + length)));
    if (ch == 0) break;
    path[length++] = ch;
  }
  if (length == 0 || length == MAX_PATH) {
    use_fallback_name();
    return;
  }
  path[length] = 0;
}

// The name the program goes by: its path after the last backslash.
#if NUMERANT_DOS_X87 == NUMERANT_DOS_X87_REQUIRED
std::string_view program_name() {
  std::string_view name(path);
  const std::size_t slash = name.rfind('\\');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name;
}
#endif

}  // namespace

// The arithmetic, as the build says (arithmetic_choice.hpp). numerant-287
// without a coprocessor says so and stops, with status 0: it converted
// nothing.
bool choose_coprocessor() {
#if NUMERANT_DOS_X87 == NUMERANT_DOS_X87_REQUIRED
  if (!coprocessor_answers()) {
    const std::string_view name = program_name();
    const char tail_text[] = ": no math coprocessor: this program needs an 80287 or later\r\n";
    write(2, name.data(), static_cast<std::uint16_t>(name.size()));
    write(2, tail_text, sizeof tail_text - 1);
    exit(0);
  }
  return true;
#elif NUMERANT_DOS_X87 == NUMERANT_DOS_X87_ANY_CANARY
  return !no87 && coprocessor_answers();
#else
  return !no87 && x87_fitted();
#endif
}

namespace {

// CMDLINE's value, where it is there and no longer than MAX_FULL_LINE;
// empty otherwise.
std::string_view read_cmdline() {
  if (!has_cmdline) return {};
  const auto segment = static_cast<std::uint16_t>(psp_byte(ENVIRONMENT_SEGMENT) |
                                                  psp_byte(ENVIRONMENT_SEGMENT + 1) << 8);
  std::size_t length = 0;
  while (cmdline_at + length < 0xFFFF) {
    const auto ch =
        static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(cmdline_at + length)));
    if (ch == 0) return {full_line, length};
    if (length == MAX_FULL_LINE) return {};
    full_line[length++] = ch;
  }
  return {};
}

// A tail DOS cut at its 126 characters, with no full line to take instead:
// its last argument may be a number cut short, so it is left out, and said.
void say_cut(const char* last) {
  const char head[] = "The command line is cut at 126 characters: its last number, ";
  const char end[] = ", is not converted.\r\n";
  std::uint16_t length = 0;
  while (last[length] != 0) ++length;
  write(2, head, sizeof head - 1);
  write(2, last, length);
  write(2, end, sizeof end - 1);
}

}  // namespace

// Called by _start below with the stack ready: returns argc, argv in
// numerant_dos_argv.
extern "C" int numerant_dos_arguments();
extern "C" char** numerant_dos_argv;
char** numerant_dos_argv = nullptr;

extern "C" int numerant_dos_arguments() {
  for (char* p = __bss_start; p != __bss_end; ++p) *static_cast<volatile char*>(p) = 0;
  read_environment();
  const int length =
      psp_byte(COMMAND_TAIL) > MAX_COMMAND_TAIL ? MAX_COMMAND_TAIL : psp_byte(COMMAND_TAIL);
  int n = 0;
  while (n < length) {
    const auto ch = static_cast<char>(psp_byte(static_cast<std::uint16_t>(COMMAND_TAIL + 1 + n)));
    if (ch == '\r') break;
    tail[n++] = ch;
  }
  std::string_view line(tail, static_cast<std::size_t>(n));
  // At its end the tail may be a longer line cut: MS-DOS 7, FreeDOS and
  // 4DOS then give the whole line in CMDLINE.
  bool cut = false;
  if (n == MAX_COMMAND_TAIL) {
    const std::string_view full = full_line_arguments(read_cmdline(), line);
    cut = full.empty();
    if (!cut) line = full;
  }
  pointers[0] = path;
  int count = split_command_tail(line, text, pointers + 1, MAX_ARGUMENTS);
  if (cut && count > 2) {
    say_cut(pointers[count]);
    --count;
  }
  pointers[count + 1] = nullptr;
  numerant_dos_argv = pointers;
  return count + 1;
}

extern "C" [[noreturn]] void numerant_dos_exit(int status) {
  exit(status);
}

}  // namespace numerant::platform::dos

// DOS starts a .COM program at offset 100h with SP at the top of its
// segment and the upper halves of the 32-bit registers undefined: ESP and
// EBP are made the 16-bit values they stand for before any 32-bit address
// is formed. main's status goes to DOS.
asm(R"(
    .section .text.start, "ax", @progbits
    .code16
    .globl _start
_start:
    movzwl %sp, %esp
    xorl %ebp, %ebp
    cld
    calll numerant_dos_arguments
    pushl numerant_dos_argv
    pushl %eax
    calll main
    pushl %eax
    calll numerant_dos_exit
)");
