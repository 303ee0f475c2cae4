// The DOS services the programs use, each one call of int 21h, and the few
// facts of a .COM program's memory: code, data and stack in one segment,
// which begins with the program segment prefix (PSP), so that the PSP's
// fields are addresses of the program's own.
//
// The code is clang's 16-bit mode: 32-bit instructions under operand-size
// prefixes, flat within the segment (CS = DS = ES = SS). An address is the
// low 16 bits of a pointer; another segment is read through FS, which the
// compiler never uses.
#pragma once

#include <cstdint>

namespace numerant::platform::dos {

// A service's result: the carry flag (set on an error) and AX (the error
// code, or what the service returns).
struct Result {
  bool failed;
  std::uint16_t value;
};

inline std::uint16_t offset_of(const void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Functions 3Fh and 40h: up to count bytes read from a handle into memory,
// or written from memory to it; the count moved in value.
inline Result transfer(std::uint16_t function, std::uint16_t handle, const void* data,
                       std::uint16_t count) {
  std::uint16_t ax = function;
  bool carry = false;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(carry)
               : "b"(handle), "c"(count), "d"(offset_of(data))
               : "memory");
  return {carry, ax};
}

// Writes count bytes; fewer written means a full disk.
inline Result write(std::uint16_t handle, const void* data, std::uint16_t count) {
  return transfer(0x4000, handle, data, count);
}

// Reads up to count bytes.
inline Result read(std::uint16_t handle, void* data, std::uint16_t count) {
  return transfer(0x3F00, handle, data, count);
}

// Function 4400h (IOCTL): a handle's device information word; bit 7 is set
// for a character device (the console, NUL, a printer), clear for a file.
inline Result device_information(std::uint16_t handle) {
  std::uint16_t ax = 0x4400;
  std::uint16_t dx = 0;
  bool carry = false;
  asm volatile("int $0x21" : "+a"(ax), "=d"(dx), "=@ccc"(carry) : "b"(handle));
  return {carry, carry ? ax : dx};
}
inline constexpr std::uint16_t IS_DEVICE = 0x80;

// Function 30h: the DOS version's major number (in AL).
inline int major_version() {
  std::uint16_t ax = 0x3000;
  asm volatile("int $0x21" : "+a"(ax) : : "bx", "cx");
  return ax & 0xFF;
}

// Function 4Ch: ends the program with the low 8 bits of status.
[[noreturn]] inline void exit(int status) {
  asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | (status & 0xFF))));
  __builtin_unreachable();
}

// One byte of another segment.
inline std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value = 0;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset)));
  return value;
}

// Function 3Ch: creates (or truncates) a file; its handle in value.
inline Result create(const char* name) {
  std::uint16_t ax = 0x3C00;
  bool carry = false;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(carry)
               : "c"(std::uint16_t{0}), "d"(offset_of(name))
               : "memory");
  return {carry, ax};
}

// Function 3Dh: opens a file to read; its handle in value.
inline Result open_to_read(const char* name) {
  std::uint16_t ax = 0x3D00;
  bool carry = false;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(carry) : "d"(offset_of(name)) : "memory");
  return {carry, ax};
}

// Function 3Eh: closes a handle.
inline void close(std::uint16_t handle) {
  std::uint16_t ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "cc");
}

// Function 45h: a second handle for the same file or device.
inline Result duplicate(std::uint16_t handle) {
  std::uint16_t ax = 0x4500;
  bool carry = false;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(carry) : "b"(handle));
  return {carry, ax};
}

// Function 46h: makes handle `to` refer to what `from` refers to.
inline Result duplicate_onto(std::uint16_t from, std::uint16_t to) {
  std::uint16_t ax = 0x4600;
  bool carry = false;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(carry) : "b"(from), "c"(to));
  return {carry, ax};
}

// The PSP's fields, at the start of the program's own segment.
inline constexpr std::uint16_t ENVIRONMENT_SEGMENT = 0x2C;  // a word
inline constexpr std::uint16_t COMMAND_TAIL = 0x80;         // a length byte, the text, CR
inline constexpr int MAX_COMMAND_TAIL = 126;

inline std::uint8_t psp_byte(std::uint16_t offset) {
  return *reinterpret_cast<const volatile std::uint8_t*>(static_cast<std::uintptr_t>(offset));
}

}  // namespace numerant::platform::dos
