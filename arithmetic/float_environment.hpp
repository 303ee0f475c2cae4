// The floating-point environment the arithmetic computes in, set for the
// length of one call into the engine, and the caller's given back after it.
//
//   return arithmetic::in_float_environment([&] { return ...; });   // each entry
//
// The digits depend on every operation rounding to nearest, ties to even,
// the x87 at 64-bit precision, subnormals kept, and no trap. A library runs
// on its caller's threads, which may have set anything (Windows x64 starts
// every thread with the x87 at 53 bits; a host may round upward, flush
// subnormals or trap on inexact), so each entry reads the control registers
// and writes only those that differ. Going out, the caller's controls come
// back exactly. The sticky exception flags are never cleared: a flag the
// caller had stays raised, and the engine may raise the flags of exceptions
// the caller has masked (inexact on nearly every call, as any computation
// does); the flag of an exception the caller traps is left as it was, so
// nothing traps in the call or after it.
//
// Nothing else in the engine looks at these registers. Where there are none
// to set (WebAssembly rounds to nearest and never traps) or the doubles are
// computed in software (the DOS programs, whose start-up leaves the
// coprocessor as FNINIT does, in the model's own control word), holding the
// environment does nothing. A build with NUMERANT_UNGUARDED_ENVIRONMENT
// leaves the caller's environment in force: the tests' canary, which must
// fail.
#pragma once

#include <cstdint>
#include <cstring>

#ifndef NUMERANT_SOFTWARE_DOUBLES
#define NUMERANT_SOFTWARE_DOUBLES 0
#endif
#ifndef NUMERANT_UNGUARDED_ENVIRONMENT
#define NUMERANT_UNGUARDED_ENVIRONMENT 0
#endif

namespace numerant::arithmetic {

// The sticky flags to leave at the end of a call: those raised now, less
// any the call raised for an exception the caller traps. `trapped` holds the
// flag bits of those exceptions, in the same places as the flags.
constexpr std::uint32_t flags_left(std::uint32_t caller_flags, std::uint32_t flags_now,
                                   std::uint32_t trapped) {
  return flags_now & ~(trapped & ~caller_flags);
}

namespace environment {

// Each CPU's registers, behind the same three calls: `read` takes the
// caller's state, `in_model` says whether it is already the model's, and
// `enter` and `give_back` write the model's controls and then the
// caller's. The asm statements clobber memory, so that no load of the
// engine's input moves above the first and no store of its digits below
// the last.

#if NUMERANT_UNGUARDED_ENVIRONMENT || NUMERANT_SOFTWARE_DOUBLES || defined(__wasm__)

struct Registers {
  static Registers read() { return {}; }
  [[nodiscard]] bool in_model() const { return true; }
  void enter() const {}
  void give_back() const {}
};

#elif defined(__x86_64__) || defined(__i386__)

// The x87's control word: the six exception masks, the precision (bits 8
// and 9: 11 is 64 bits) and the rounding (bits 10 and 11: 00 is to
// nearest). Its status word holds the six flags and the error summary
// (bit 7), which FLDENV would turn into a trap pending.
inline constexpr std::uint16_t X87_CONTROL = 0x0F3F;
inline constexpr std::uint16_t X87_MODEL = 0x033F;
inline constexpr std::uint16_t X87_FLAGS = 0x003F;
inline constexpr std::uint16_t X87_ERROR_SUMMARY = 0x8080;  // and the busy bit with it
// MXCSR: the six flags (bits 0-5), denormals-are-zero (6), the six masks
// (7-12), the rounding (13 and 14) and flush-to-zero (15).
inline constexpr std::uint32_t SSE_CONTROL = 0xFFC0;
inline constexpr std::uint32_t SSE_MODEL = 0x1F80;
inline constexpr std::uint32_t SSE_FLAGS = 0x003F;
inline constexpr int SSE_MASK_SHIFT = 7;
#if defined(__SSE__)
inline constexpr bool HAS_SSE = true;
#else
// Compiled for an x87 alone (no SSE instruction anywhere in this code), so
// MXCSR does not concern it, and may not exist.
inline constexpr bool HAS_SSE = false;
#endif

// The x87 environment as FNSTENV stores it in 32-bit form (28 bytes, in
// 64-bit mode too): control word, status word, then what FLDENV restores.
struct X87Environment {
  std::uint32_t control;
  std::uint32_t status;
  std::uint32_t rest[5];
};

struct Registers {
  std::uint16_t x87_control;
  std::uint16_t x87_status;
  std::uint32_t sse;

  static Registers read() {
    Registers caller{};
    asm volatile("fnstcw %0" : "=m"(caller.x87_control)::"memory");
    if constexpr (HAS_SSE) asm volatile("stmxcsr %0" : "=m"(caller.sse)::"memory");
    if (!caller.x87_in_model()) asm volatile("fnstsw %0" : "=m"(caller.x87_status)::"memory");
    return caller;
  }
  [[nodiscard]] bool x87_in_model() const { return (x87_control & X87_CONTROL) == X87_MODEL; }
  [[nodiscard]] bool sse_in_model() const { return !HAS_SSE || (sse & SSE_CONTROL) == SSE_MODEL; }
  [[nodiscard]] bool in_model() const { return x87_in_model() && sse_in_model(); }

  void enter() const {
    if (!x87_in_model()) {
      const auto model = static_cast<std::uint16_t>((x87_control & ~X87_CONTROL) | X87_MODEL);
      asm volatile("fldcw %0" ::"m"(model) : "memory");
    }
    if (!sse_in_model()) {
      const std::uint32_t model = (sse & ~SSE_CONTROL) | SSE_MODEL;
      asm volatile("ldmxcsr %0" ::"m"(model) : "memory");
    }
  }

  void give_back() const {
    if (!x87_in_model()) give_back_x87();
    if (!sse_in_model()) {
      std::uint32_t now = 0;
      asm volatile("stmxcsr %0" : "=m"(now)::"memory");
      const std::uint32_t trapped = ~(sse >> SSE_MASK_SHIFT) & SSE_FLAGS;
      const std::uint32_t back =
          (sse & ~SSE_FLAGS) | flags_left(sse & SSE_FLAGS, now & SSE_FLAGS, trapped);
      asm volatile("ldmxcsr %0" ::"m"(back) : "memory");
    }
  }

 private:
  // A flag raised for an exception that the caller's control word unmasks
  // would trap at the caller's next x87 instruction: such flags go, through
  // the whole environment, before that control word comes back.
  void give_back_x87() const {
    const std::uint32_t trapped = ~std::uint32_t{x87_control} & X87_FLAGS;
    std::uint16_t status_now = 0;
    asm volatile("fnstsw %0" : "=m"(status_now)::"memory");
    const std::uint32_t flags_now = status_now & X87_FLAGS;
    const std::uint32_t left = flags_left(x87_status & X87_FLAGS, flags_now, trapped);
    if (left == flags_now) {
      asm volatile("fldcw %0" ::"m"(x87_control) : "memory");
      return;
    }
    X87Environment environment{};
    asm volatile("fnstenv %0" : "=m"(environment)::"memory");
    environment.control = (environment.control & ~0xFFFFU) | x87_control;
    environment.status =
        (environment.status & ~std::uint32_t{X87_FLAGS | X87_ERROR_SUMMARY}) | left;
    asm volatile("fldenv %0" ::"m"(environment) : "memory");
  }
};

#elif defined(__aarch64__)

// FPCR: the trap enables (bits 8-12 and 15), the rounding (22 and 23),
// flush-to-zero (24) and the alternative behaviours' FIZ, AH and NEP (0-2,
// where the CPU has them). FPSR: the flags, each at its enable's place less
// 8.
inline constexpr std::uint64_t FPCR_CONTROL = 0x01C09F07;
inline constexpr std::uint64_t FPSR_FLAGS = 0x9F;
inline constexpr int TRAP_SHIFT = 8;

struct Registers {
  std::uint64_t fpcr;
  std::uint64_t fpsr;

  static Registers read() {
    Registers caller{};
    asm volatile("mrs %0, fpcr" : "=r"(caller.fpcr)::"memory");
    if (!caller.in_model()) asm volatile("mrs %0, fpsr" : "=r"(caller.fpsr)::"memory");
    return caller;
  }
  [[nodiscard]] bool in_model() const { return (fpcr & FPCR_CONTROL) == 0; }
  void enter() const {
    const std::uint64_t model = fpcr & ~FPCR_CONTROL;
    asm volatile("msr fpcr, %0" ::"r"(model) : "memory");
  }
  void give_back() const {
    std::uint64_t now = 0;
    asm volatile("mrs %0, fpsr" : "=r"(now)::"memory");
    const auto trapped = static_cast<std::uint32_t>((fpcr >> TRAP_SHIFT) & FPSR_FLAGS);
    const std::uint64_t back =
        (now & ~FPSR_FLAGS) | flags_left(static_cast<std::uint32_t>(fpsr & FPSR_FLAGS),
                                         static_cast<std::uint32_t>(now & FPSR_FLAGS), trapped);
    asm volatile("msr fpsr, %0" ::"r"(back) : "memory");
    asm volatile("msr fpcr, %0" ::"r"(fpcr) : "memory");
  }
};

#elif defined(__arm__)

// FPSCR, controls and flags in one: the flags (bits 0-4 and 7), the trap
// enables at the flags' places plus 8, the rounding (22 and 23) and
// flush-to-zero (24).
inline constexpr std::uint32_t FPSCR_CONTROL = 0x01C09F00;
inline constexpr std::uint32_t FPSCR_FLAGS = 0x9F;
inline constexpr int TRAP_SHIFT = 8;

struct Registers {
  std::uint32_t fpscr;

  static Registers read() {
    Registers caller{};
    asm volatile("vmrs %0, fpscr" : "=r"(caller.fpscr)::"memory");
    return caller;
  }
  [[nodiscard]] bool in_model() const { return (fpscr & FPSCR_CONTROL) == 0; }
  void enter() const {
    const std::uint32_t model = fpscr & ~FPSCR_CONTROL;
    asm volatile("vmsr fpscr, %0" ::"r"(model) : "memory");
  }
  void give_back() const {
    std::uint32_t now = 0;
    asm volatile("vmrs %0, fpscr" : "=r"(now)::"memory");
    const std::uint32_t trapped = (fpscr >> TRAP_SHIFT) & FPSCR_FLAGS;
    const std::uint32_t back =
        (fpscr & ~FPSCR_FLAGS) | flags_left(fpscr & FPSCR_FLAGS, now & FPSCR_FLAGS, trapped);
    asm volatile("vmsr fpscr, %0" ::"r"(back) : "memory");
  }
};

#elif defined(__riscv)

// frm, the rounding mode (0 is to nearest, ties to even). RISC-V has no
// traps and no flush-to-zero.
struct Registers {
  unsigned long frm;

  static Registers read() {
    Registers caller{};
    asm volatile("frrm %0" : "=r"(caller.frm)::"memory");
    return caller;
  }
  [[nodiscard]] bool in_model() const { return frm == 0; }
  void enter() const { asm volatile("csrwi frm, 0" ::: "memory"); }
  void give_back() const { asm volatile("fsrm %0" ::"r"(frm) : "memory"); }
};

#elif defined(__powerpc64__) || defined(__powerpc__)

// FPSCR's low byte: the rounding (bits 0 and 1), non-IEEE mode (2, which
// flushes subnormals) and the trap enables XE, ZE, UE, OE, VE (3-7). Each
// enable's flag: XX, ZX, UX, OX (25-28), and for VE every invalid-operation
// flag, whose summary VX follows them.
inline constexpr std::uint32_t FPSCR_CONTROL = 0xFF;
// FX, VX, OX..XX, VXSNAN..VXVC and VXSOFT..VXCVI.
inline constexpr std::uint32_t FPSCR_FLAGS = 0xBFF80700;
inline constexpr std::uint32_t INVALID_FLAGS = 0x21F80700;

constexpr std::uint32_t trapped_flags(std::uint32_t fpscr) {
  std::uint32_t trapped = 0;
  for (int enable = 3; enable <= 6; ++enable) {
    if ((fpscr >> enable) & 1U) trapped |= 1U << (enable + 22);
  }
  if ((fpscr >> 7) & 1U) trapped |= INVALID_FLAGS;
  return trapped;
}

struct Registers {
  std::uint64_t fpscr;

  static std::uint64_t fpscr_now() {
    double bits = 0;
    asm volatile("mffs %0" : "=f"(bits)::"memory");
    std::uint64_t value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  static void set_fpscr(std::uint64_t value) {
    double bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    asm volatile("mtfsf 0xff, %0" ::"f"(bits) : "memory");
  }

  static Registers read() { return {fpscr_now()}; }
  [[nodiscard]] bool in_model() const { return (fpscr & FPSCR_CONTROL) == 0; }
  void enter() const { set_fpscr(fpscr & ~std::uint64_t{FPSCR_CONTROL}); }
  void give_back() const {
    const std::uint64_t now = fpscr_now();
    const auto caller_flags = static_cast<std::uint32_t>(fpscr) & FPSCR_FLAGS;
    const auto flags_now = static_cast<std::uint32_t>(now) & FPSCR_FLAGS;
    const std::uint32_t left =
        flags_left(caller_flags, flags_now, trapped_flags(static_cast<std::uint32_t>(fpscr)));
    set_fpscr((now & ~std::uint64_t{FPSCR_FLAGS | FPSCR_CONTROL}) | left | (fpscr & FPSCR_CONTROL));
  }
};

#elif defined(__s390x__)

// FPC: the IEEE masks (bits 27-31, a set mask traps), the flags one byte
// below them (19-23) and the binary rounding mode (0-2; 0 is to nearest).
inline constexpr std::uint32_t FPC_CONTROL = 0xF8000007;
inline constexpr std::uint32_t FPC_FLAGS = 0x00F80000;
inline constexpr int TRAP_SHIFT = 8;

struct Registers {
  std::uint32_t fpc;

  static Registers read() {
    Registers caller{};
    asm volatile("efpc %0" : "=d"(caller.fpc)::"memory");
    return caller;
  }
  [[nodiscard]] bool in_model() const { return (fpc & FPC_CONTROL) == 0; }
  void enter() const {
    const std::uint32_t model = fpc & ~FPC_CONTROL;
    asm volatile("sfpc %0" ::"d"(model) : "memory");
  }
  void give_back() const {
    std::uint32_t now = 0;
    asm volatile("efpc %0" : "=d"(now)::"memory");
    const std::uint32_t trapped = (fpc >> TRAP_SHIFT) & FPC_FLAGS;
    const std::uint32_t back = (now & ~(FPC_FLAGS | FPC_CONTROL)) | (fpc & FPC_CONTROL) |
                               flags_left(fpc & FPC_FLAGS, now & FPC_FLAGS, trapped);
    asm volatile("sfpc %0" ::"d"(back) : "memory");
  }
};

#else
#error \
    "numerant: no floating-point environment is known for this CPU (arithmetic/float_environment.hpp)"
#endif

}  // namespace environment

// Out of the way of the usual path: the model's controls written, and the
// caller's given back.
[[gnu::noinline, gnu::cold]] inline void enter_model(const environment::Registers& caller) {
  caller.enter();
}
[[gnu::noinline, gnu::cold]] inline void give_back(const environment::Registers& caller) {
  caller.give_back();
}

// `compute()` in the model's environment, the caller's given back after it.
// Where the caller's already is the model's (as the system starts every
// thread, nearly everywhere) this costs a read or two and a compare.
template <class Compute>
auto in_float_environment(Compute compute) {
  const environment::Registers caller = environment::Registers::read();
  const bool changed = !caller.in_model();
  if (changed) [[unlikely]] {
    enter_model(caller);
  }
  // One call, so that the compiler may inline it or make a copy of it for
  // its arguments as it would without the environment around it.
  const auto result = compute();
  if (changed) [[unlikely]] {
    give_back(caller);
  }
  return result;
}

}  // namespace numerant::arithmetic
