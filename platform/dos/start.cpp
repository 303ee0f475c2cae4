// The start of a DOS program (.COM): the stack made flat, the
// uninitialised data zeroed, the environment read (the program's path, and
// NO87), the arithmetic chosen, the command tail split into arguments as
// DOS C programs split it, the program's path as the first, main called,
// and its status handed to DOS.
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
char text[MAX_COMMAND_TAIL + 1];
char* pointers[MAX_ARGUMENTS + 2];

bool no87 = false;  // the environment has NO87: leave any coprocessor alone

// Whether the environment string at `at` is the variable NO87 (any value).
bool is_no87(std::uint16_t segment, std::uint32_t at) {
  const char name[] = "NO87=";
  for (std::uint32_t i = 0; i + 1 < sizeof name; ++i) {
    if (at + i >= 0xFFFF || far_byte(segment, static_cast<std::uint16_t>(at + i)) != name[i]) {
      return false;
    }
  }
  return true;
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
    if (string_start && is_no87(segment, at)) no87 = true;
    string_start = far_byte(segment, static_cast<std::uint16_t>(at)) == 0;
    ++at;
  }
  if (string_start && is_no87(segment, at)) no87 = true;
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

// The arithmetic, as the build says (arithmetic_choice.hpp). numerant-287
// without a coprocessor says so and stops, with status 0: it converted
// nothing.
void choose_arithmetic() {
#if NUMERANT_DOS_X87 == NUMERANT_DOS_X87_REQUIRED
  if (!coprocessor_answers()) {
    const std::string_view name = program_name();
    const char tail_text[] = ": no math coprocessor: this program needs an 80287 or later\r\n";
    write(2, name.data(), static_cast<std::uint16_t>(name.size()));
    write(2, tail_text, sizeof tail_text - 1);
    exit(0);
  }
  use_coprocessor = true;
#elif NUMERANT_DOS_X87 == NUMERANT_DOS_X87_ANY_CANARY
  use_coprocessor = !no87 && coprocessor_answers();
#else
  use_coprocessor = !no87 && x87_fitted();
#endif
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
  choose_arithmetic();
  const int length =
      psp_byte(COMMAND_TAIL) > MAX_COMMAND_TAIL ? MAX_COMMAND_TAIL : psp_byte(COMMAND_TAIL);
  int n = 0;
  while (n < length) {
    const auto ch = static_cast<char>(psp_byte(static_cast<std::uint16_t>(COMMAND_TAIL + 1 + n)));
    if (ch == '\r') break;
    tail[n++] = ch;
  }
  pointers[0] = path;
  const int count = split_command_tail(std::string_view(tail, static_cast<std::size_t>(n)), text,
                                       pointers + 1, MAX_ARGUMENTS);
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
