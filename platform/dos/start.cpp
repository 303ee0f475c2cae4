// The start of a DOS program (.COM): the stack made flat, the
// uninitialised data zeroed, the command tail split into arguments as DOS C
// programs split it, the program's path as the first, main called, and its
// status handed to DOS.
#include <cstddef>
#include <cstdint>

#include "platform/dos/arguments.hpp"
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

// The program's path: after the environment's strings (each ended by a zero
// byte, the last by a second one), a count word, then the path itself.
// DOS 3 and later; before that, or in an environment that does not end
// within a segment, the fallback name.
void read_path() {
  const char fallback[] = NUMERANT_DOS_NAME;
  for (std::size_t i = 0; i < sizeof fallback; ++i) path[i] = fallback[i];
  if (major_version() < 3) return;
  const auto segment = static_cast<std::uint16_t>(psp_byte(ENVIRONMENT_SEGMENT) |
                                                  psp_byte(ENVIRONMENT_SEGMENT + 1) << 8);
  if (segment == 0) return;
  std::uint32_t at = 0;
  // The strings end at the first pair of zero bytes (an empty environment
  // is one zero byte, then the second).
  while (at + 1 < 0xFFFF && (far_byte(segment, static_cast<std::uint16_t>(at)) != 0 ||
                             far_byte(segment, static_cast<std::uint16_t>(at + 1)) != 0)) {
    ++at;
  }
  at += 2;  // past the pair
  if (at + 2 >= 0xFFFF) return;
  at += 2;  // past the count of strings that follow (1)
  std::size_t length = 0;
  while (length < MAX_PATH && at + length < 0xFFFF) {
    const auto ch = static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(at + length)));
    if (ch == 0) break;
    path[length++] = ch;
  }
  if (length == 0 || length == MAX_PATH) {
    for (std::size_t i = 0; i < sizeof fallback; ++i) path[i] = fallback[i];
    return;
  }
  path[length] = 0;
}

}  // namespace

// Called by _start below with the stack ready: returns argc, argv in
// numerant_dos_argv.
extern "C" int numerant_dos_arguments();
extern "C" char** numerant_dos_argv;
char** numerant_dos_argv = nullptr;

extern "C" int numerant_dos_arguments() {
  for (char* p = __bss_start; p != __bss_end; ++p) *static_cast<volatile char*>(p) = 0;
  read_path();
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
