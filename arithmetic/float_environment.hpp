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
// back exactly. A flag the caller had stays raised. SSE's, ARM's, POWER's
// and z's flags may gain those of exceptions the caller has masked (inexact
// on nearly every call, as any computation does), the flag of an exception
// the caller traps left as it was. The x87's flags come back exactly as the
// caller had them, for there a raised flag becomes a trap as soon as its
// exception is unmasked; a trap the caller has pending is set aside and
// given back, to fire in its own code. So nothing traps in the call or
// after it.
//
// Flush-to-zero, denormals-are-zero and POWER's non-IEEE mode are set to
// the model's as well, though no digit depends on them (nor on ARM's
// default NaN, left as the caller has it): a number has at most 81
// characters, so every value the arithmetic meets is zero or lies between
// about 10^-150 and 10^130, far from the subnormals below 10^-307, and no
// operation of it makes a NaN. The tests' rows for those controls hold what
// the call gives back (the controls and the x87's flags), not other digits.
//
// A number whose conversion runs no floating-point instruction at all (an
// integer below 2^53 in the C entry's one pass, convert/short_number.hpp)
// is converted outside any environment: there is nothing to hold.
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
template <class Word>
constexpr Word flags_left(Word caller_flags, Word flags_now, Word trapped) {
  return flags_now & ~(trapped & ~caller_flags);
}

namespace environment {

// Each CPU's registers, behind the same three calls: `read` takes the
// caller's state, `in_model` says whether it is already the model's, and
// `enter` and `give_back` write the model's controls and then the
// caller's. The asm statements that write clobber memory, so that no load
// of the engine's input moves above the first and no store of its digits
// below the last.

// A register that holds controls and sticky flags together (SSE's MXCSR,
// ARM's FPSCR, POWER's FPSCR, z's FPC). `Access` gets and sets it, and says
// which bits are the controls (CONTROL, and MODEL, their value in the
// model), which the flags (FLAGS), and which flags a word's controls trap.
template <class Access>
struct CombinedRegister {
  using Word = typename Access::Word;
  Word caller;

  static CombinedRegister read() { return {Access::get()}; }
  [[nodiscard]] bool in_model() const { return (caller & Access::CONTROL) == Access::MODEL; }
  void enter() const { Access::set((caller & ~Access::CONTROL) | Access::MODEL); }
  void give_back() const {
    const Word now = Access::get();
    const Word left =
        flags_left<Word>(caller & Access::FLAGS, now & Access::FLAGS, Access::trapped(caller));
    Access::set((now & ~(Access::FLAGS | Access::CONTROL)) | (caller & Access::CONTROL) | left);
  }
};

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
inline constexpr std::uint32_t X87_FLAGS = 0x003F;
inline constexpr std::uint32_t X87_ERROR_SUMMARY = 0x8080;  // and the busy bit with it

// The x87 environment as FNSTENV stores it in 32-bit form (28 bytes, in
// 64-bit mode too): control word, status word, then what FLDENV restores.
struct X87Environment {
  std::uint32_t control;
  std::uint32_t status;
  std::uint32_t rest[5];
};

// The x87 is the one unit where a stale flag becomes a trap later: a flag
// the engine raised while the caller masks its exception is pending the
// moment the caller unmasks it (feenableexcept clears no flag), and the
// next waiting x87 instruction traps, in the caller or at this engine's own
// FLDCW on its next call. So its sticky flags go back exactly as the caller
// had them, not only its controls; and a trap the caller already has
// pending (a flag raised for an exception it unmasks) is kept whole, out of
// the engine's way, and given back to fire in the caller's own code.
struct X87 {
  std::uint16_t control;
  std::uint16_t status;
  X87Environment pending;  // the caller's whole environment, where a trap was pending

  // Both by non-waiting instructions: neither can trap.
  static X87 read() {
    X87 caller;
    asm volatile("fnstcw %0" : "=m"(caller.control));
    asm volatile("fnstsw %0" : "=m"(caller.status));
    return caller;
  }
  [[nodiscard]] bool trap_pending() const { return (status & X87_ERROR_SUMMARY) != 0; }
  [[nodiscard]] bool in_model() const {
    return (control & X87_CONTROL) == X87_MODEL && !trap_pending();
  }
  // A pending trap is set aside first (FNSTENV, then FNCLEX: both
  // non-waiting), so that the model's FLDCW cannot fire it.
  void enter() {
    if (trap_pending()) {
      asm volatile("fnstenv %0" : "=m"(pending)::"memory");
      asm volatile("fnclex" ::: "memory");
    }
    const auto model = static_cast<std::uint16_t>((control & ~X87_CONTROL) | X87_MODEL);
    asm volatile("fldcw %0" ::"m"(model) : "memory");
  }
  // After a call that entered: the caller's environment whole where a trap
  // was pending, else its flags and then its control word.
  void give_back() const {
    if (trap_pending()) {
      asm volatile("fldenv %0" ::"m"(pending) : "memory");
      return;
    }
    settle();
    asm volatile("fldcw %0" ::"m"(control) : "memory");
  }
  // The caller's flags back, where the call raised others: in the usual
  // case (the caller had none) one FNCLEX, which cannot trap; else through
  // the environment. Its control word then unmasks no flag but the
  // caller's own, which trapped nothing when it called.
  void settle() const {
    std::uint16_t status_now = 0;
    asm volatile("fnstsw %0" : "=m"(status_now)::"memory");
    if (((status_now ^ status) & X87_FLAGS) == 0) return;
    if ((status & X87_FLAGS) == 0) {
      asm volatile("fnclex" ::: "memory");
      return;
    }
    restore_flags(status);
  }
  [[gnu::noinline, gnu::cold]] static void restore_flags(std::uint16_t status) {
    X87Environment environment{};
    asm volatile("fnstenv %0" : "=m"(environment)::"memory");
    environment.status =
        (environment.status & ~(X87_FLAGS | X87_ERROR_SUMMARY)) | (status & X87_FLAGS);
    asm volatile("fldenv %0" ::"m"(environment) : "memory");
  }
};

// MXCSR: the six flags (bits 0-5), denormals-are-zero (6), the six masks
// (7-12, a set one masks), the rounding (13 and 14) and flush-to-zero (15).
struct Mxcsr {
  using Word = std::uint32_t;
  static constexpr Word CONTROL = 0xFFC0;
  static constexpr Word MODEL = 0x1F80;
  static constexpr Word FLAGS = 0x003F;
  static Word trapped(Word mxcsr) { return ~(mxcsr >> 7) & FLAGS; }
  static Word get() {
    Word value = 0;
    asm volatile("stmxcsr %0" : "=m"(value));
    return value;
  }
  static void set(Word value) { asm volatile("ldmxcsr %0" ::"m"(value) : "memory"); }
};

#if defined(__SSE__)
struct Registers {
  X87 x87;
  CombinedRegister<Mxcsr> sse;

  static Registers read() { return {X87::read(), CombinedRegister<Mxcsr>::read()}; }
  [[nodiscard]] bool in_model() const { return x87.in_model() && sse.in_model(); }
  void enter() {
    if (!x87.in_model()) x87.enter();
    if (!sse.in_model()) sse.enter();
  }
  void give_back() const {
    if (x87.in_model()) {
      x87.settle();
    } else {
      x87.give_back();
    }
    if (!sse.in_model()) sse.give_back();
  }
  // After a call in the caller's own environment: the x87's flags alone.
  void settle() const { x87.settle(); }
};
#else
// Compiled for an x87 alone (no SSE instruction anywhere in this code), so
// MXCSR does not concern it, and may not exist.
using Registers = X87;
#endif

#elif defined(__aarch64__)

// FPCR: the trap enables (bits 8-12 and 15), the rounding (22 and 23),
// flush-to-zero (24) and the alternative behaviours' FIZ, AH and NEP (0-2,
// where the CPU has them). FPSR: the flags, each at its enable's place less
// 8.
inline constexpr std::uint64_t FPCR_CONTROL = 0x01C09F07;
inline constexpr std::uint64_t FPSR_FLAGS = 0x9F;

struct Registers {
  std::uint64_t fpcr;
  std::uint64_t fpsr;

  static Registers read() {
    Registers caller{};
    asm volatile("mrs %0, fpcr" : "=r"(caller.fpcr));
    if (!caller.in_model()) asm volatile("mrs %0, fpsr" : "=r"(caller.fpsr));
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
    const std::uint64_t left =
        flags_left<std::uint64_t>(fpsr & FPSR_FLAGS, now & FPSR_FLAGS, (fpcr >> 8) & FPSR_FLAGS);
    const std::uint64_t back = (now & ~FPSR_FLAGS) | left;
    asm volatile("msr fpsr, %0" ::"r"(back) : "memory");
    asm volatile("msr fpcr, %0" ::"r"(fpcr) : "memory");
  }
};

#elif defined(__arm__)

// FPSCR: the flags (bits 0-4 and 7), the trap enables at the flags' places
// plus 8, the rounding (22 and 23) and flush-to-zero (24).
struct Fpscr {
  using Word = std::uint32_t;
  static constexpr Word CONTROL = 0x01C09F00;
  static constexpr Word MODEL = 0;
  static constexpr Word FLAGS = 0x9F;
  static Word trapped(Word fpscr) { return (fpscr >> 8) & FLAGS; }
  static Word get() {
    Word value = 0;
    asm volatile("vmrs %0, fpscr" : "=r"(value));
    return value;
  }
  static void set(Word value) { asm volatile("vmsr fpscr, %0" ::"r"(value) : "memory"); }
};
using Registers = CombinedRegister<Fpscr>;

#elif defined(__riscv)

// frm, the rounding mode (0 is to nearest, ties to even). RISC-V has no
// traps and no flush-to-zero.
struct Registers {
  unsigned long frm;

  static Registers read() {
    Registers caller{};
    asm volatile("frrm %0" : "=r"(caller.frm));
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
// flag (VXSNAN to VXVC, 19-24; VXSOFT to VXCVI, 8-10) and their summary VX
// (29). FX (31) says that some flag was raised.
struct Fpscr {
  using Word = std::uint64_t;
  static constexpr Word CONTROL = 0xFF;
  static constexpr Word MODEL = 0;
  static constexpr Word FLAGS = 0xBFF80700;
  static constexpr Word INVALID_FLAGS = 0x21F80700;
  static Word trapped(Word fpscr) {
    Word flags = 0;
    for (int enable = 3; enable <= 6; ++enable) {
      if ((fpscr >> enable) & 1U) flags |= Word{1} << (enable + 22);
    }
    if ((fpscr >> 7) & 1U) flags |= INVALID_FLAGS;
    return flags;
  }
  static Word get() {
    double bits = 0;
    asm volatile("mffs %0" : "=f"(bits));
    Word value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Every field (FEX and VX, which the others make, excepted).
  static void set(Word value) {
    double bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    asm volatile("mtfsf 0xff, %0" ::"f"(bits) : "memory");
  }
};
using Registers = CombinedRegister<Fpscr>;

#elif defined(__s390x__)

// FPC: the IEEE masks (bits 27-31, a set mask traps), the flags one byte
// below them (19-23) and the binary rounding mode (0-2; 0 is to nearest).
struct Fpc {
  using Word = std::uint32_t;
  static constexpr Word CONTROL = 0xF8000007;
  static constexpr Word MODEL = 0;
  static constexpr Word FLAGS = 0x00F80000;
  static Word trapped(Word fpc) { return (fpc >> 8) & FLAGS; }
  static Word get() {
    Word value = 0;
    asm volatile("efpc %0" : "=d"(value));
    return value;
  }
  static void set(Word value) { asm volatile("sfpc %0" ::"d"(value) : "memory"); }
};
using Registers = CombinedRegister<Fpc>;

#else
#error \
    "numerant: no floating-point environment is known for this CPU (arithmetic/float_environment.hpp)"
#endif

}  // namespace environment

// Out of the way of the usual path: the model's controls written, and the
// caller's given back.
[[gnu::noinline, gnu::cold]] inline void enter_model(environment::Registers& caller) {
  caller.enter();
}
[[gnu::noinline, gnu::cold]] inline void give_back(const environment::Registers& caller) {
  caller.give_back();
}

// After a call in the caller's own environment, what its registers need
// still: the x87's flags back as they were, where there is an x87.
template <class Registers>
void settle(const Registers& caller) {
  if constexpr (requires { caller.settle(); }) caller.settle();
}

// `compute()` in the model's environment, the caller's given back after it.
// Where the caller's already is the model's (as the system starts every
// thread, nearly everywhere) this costs a few reads and a compare, and on
// x86 an FNCLEX where the call raised an x87 flag.
template <class Compute>
auto in_float_environment(Compute compute) {
  environment::Registers caller = environment::Registers::read();
  const bool changed = !caller.in_model();
  if (changed) [[unlikely]] {
    enter_model(caller);
  }
  // One call, so that the compiler may inline it or make a copy of it for
  // its arguments as it would without the environment around it.
  const auto result = compute();
  if (changed) [[unlikely]] {
    give_back(caller);
  } else {
    // The x87's flags, even in the caller's own environment.
    settle(caller);
  }
  return result;
}

}  // namespace numerant::arithmetic
