// The engine's entries called from a host that has changed its
// floating-point environment: x87 precision, each rounding direction (by
// fesetround and by the registers themselves), flush-to-zero and
// denormals-are-zero, each exception trapped. Every entry (numerant_convert,
// numerant_read_number, numerant_run, convert_number) must give, over the
// shared cases and random numbers, exactly what it gives in the default
// environment, leave the caller's controls as they were, keep the flags it
// had and raise none that it traps.
#include <gtest/gtest.h>
#include <numerant/convert.h>
#include <numerant/run.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <numerant/convert.hpp>
#include <string>
#include <thread>
#include <vector>

#include "convert/checks.hpp"
#include "convert/write_number.hpp"
#include "tests/support/random_numbers.hpp"
#include "tests/support/scale.hpp"

// Where no thread can be started (under qemu-i386, whose threads never
// start here), the row that needs one is left out.
#ifndef NUMERANT_NO_THREADS
#define NUMERANT_NO_THREADS 0
#endif

namespace numerant::environment_test {
namespace {

struct EnvironmentCase {
  int input_base;
  int output_base;
  std::string text;
  std::string digits;  // the table's; unused here
};

const EnvironmentCase TABLE_CASES[] = {
#include "conversion_cases.inc"
};

// What every entry gives for one number: the digits (or the refusal), the
// values read, and the bytes and status of a run of the program on it.
struct Answer {
  int status = -1;
  int refusal = -1;
  std::string digits;
  std::string cxx_digits;
  int read_status = -1;
  std::uint16_t integer_bits_high = 0, fraction_bits_high = 0;
  std::uint64_t integer_bits = 0, fraction_bits = 0;
  int run_status = -1;
  std::string run_output, run_error;
  bool operator==(const Answer&) const = default;
};

// The control state as the caller sees it, read by this test's own means:
// the rounding direction, the exceptions trapped, and on x86 the x87 and
// SSE control registers themselves (flags left out).
struct Controls {
  int rounding = 0;
  int trapped = 0;
  std::uint32_t x87 = 0;
  std::uint32_t sse = 0;
  bool operator==(const Controls&) const = default;
};

#if defined(__x86_64__) || defined(__i386__)
constexpr bool X86 = true;
std::uint16_t x87_control() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}
void set_x87_control(std::uint16_t control) {
  asm volatile("fldcw %0" ::"m"(control));
}
// The x87's status word, by a non-waiting read: its flags, and the error
// summary (bit 7) that says a trap is pending.
std::uint16_t x87_status() {
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}
void clear_x87_flags() {
  asm volatile("fnclex");
}
#if defined(__SSE__)
std::uint32_t mxcsr() {
  std::uint32_t value = 0;
  asm volatile("stmxcsr %0" : "=m"(value));
  return value;
}
void set_mxcsr(std::uint32_t value) {
  asm volatile("ldmxcsr %0" ::"m"(value));
}
#else
std::uint32_t mxcsr() {
  return 0;
}
void set_mxcsr(std::uint32_t) {}
#endif
#else
constexpr bool X86 = false;
std::uint16_t x87_control() {
  return 0;
}
void set_x87_control(std::uint16_t) {}
std::uint16_t x87_status() {
  return 0;
}
void clear_x87_flags() {}
std::uint32_t mxcsr() {
  return 0;
}
void set_mxcsr(std::uint32_t) {}
#endif

// The x87's flags and error summary: what a call must leave as it found.
constexpr std::uint16_t X87_FLAGS_AND_SUMMARY = 0x00BF;

int trapped_exceptions() {
#if defined(__GLIBC__)
  return fegetexcept();
#else
  return X86 ? ~x87_control() & FE_ALL_EXCEPT : 0;
#endif
}

Controls controls() {
  return {fegetround(), trapped_exceptions(), x87_control() & 0x1F3FU, mxcsr() & 0xFFC0U};
}

Answer answer(int input_base, int output_base, const std::string& text) {
  Answer a;
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict{};
  a.status = numerant_convert(input_base, output_base, text.data(), text.size(), digits,
                              sizeof digits, &verdict);
  a.refusal = verdict.refusal;
  if (a.status == NUMERANT_CONVERTED) a.digits = digits;
  ResultText result;
  if (convert_number(input_base, output_base, text, result) == CONVERTED) {
    a.cxx_digits = std::string(result.view());
  }
  numerant_number_value value{};
  a.read_status = numerant_read_number(input_base, text.data(), text.size(), &value, nullptr);
  a.integer_bits_high = value.integer_part.sign_exponent;
  a.integer_bits = value.integer_part.significand;
  a.fraction_bits_high = value.fraction_part.sign_exponent;
  a.fraction_bits = value.fraction_part.significand;
  const std::string in = std::to_string(input_base), out = std::to_string(output_base);
  const char* arguments[] = {"numerant", in.c_str(), out.c_str(), text.c_str()};
  char output[2048], error[8192];
  std::size_t output_length = 0, error_length = 0;
  a.run_status = numerant_run(4, arguments, output, sizeof output, &output_length, error,
                              sizeof error, &error_length);
  a.run_output.assign(output, output_length);
  a.run_error.assign(error, error_length);
  return a;
}

struct Number {
  int input_base;
  int output_base;
  std::string text;
};

std::vector<Number> numbers() {
  std::vector<Number> all;
  for (const EnvironmentCase& c : TABLE_CASES) all.push_back({c.input_base, c.output_base, c.text});
  testing::RandomNumbers random(20261225);
  for (int i = 0; i < testing::scaled(3000); ++i) {
    const int in = 2 + static_cast<int>(random.below(35));
    const int out = 2 + static_cast<int>(random.below(35));
    all.push_back({in, out, random.next(in)});
  }
  // Refusals too: every path gives the environment back.
  all.push_back({10, 3, "1.2.3"});
  all.push_back({10, 3, "12A"});
  all.push_back({1, 3, "14.5"});
  all.push_back({10, 3, std::string(82, '7')});
  return all;
}

// The answers in the model's own environment, computed once: the x87 at 64
// bits, to nearest, nothing trapped, nothing flushed.
const std::vector<Answer>& expected() {
  static const std::vector<Answer> answers = [] {
    std::fenv_t saved;
    std::fegetenv(&saved);
    std::fesetenv(FE_DFL_ENV);
    if (X86) {
      set_x87_control(0x037F);
      set_mxcsr(0x1F80);
    }
    std::vector<Answer> all;
    for (const Number& n : numbers()) all.push_back(answer(n.input_base, n.output_base, n.text));
    std::fesetenv(&saved);
    return all;
  }();
  return answers;
}

// One change a host may make. `apply` changes the environment from the
// default one, and says false where this CPU or system cannot make it.
struct EnvironmentChange {
  const char* name;
  bool (*apply)();
  bool new_thread = false;
};

bool x87_only(std::uint16_t clear, std::uint16_t set) {
  if (!X86) return false;
  set_x87_control(static_cast<std::uint16_t>((x87_control() & ~clear) | set));
  return true;
}
bool sse_only(std::uint32_t clear, std::uint32_t set) {
#if defined(__SSE__)
  set_mxcsr((mxcsr() & ~clear) | set);
  return true;
#else
  (void)clear;
  (void)set;
  return false;
#endif
}
bool rounding(int direction) {
  return std::fesetround(direction) == 0;
}
bool trap(int exception) {
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  return feenableexcept(exception) != -1 && (fegetexcept() & exception) != 0;
#else
  // Without feenableexcept: the masks themselves, where they are x86's.
  if (!X86) return false;
  set_x87_control(static_cast<std::uint16_t>(x87_control() & ~exception));
  sse_only(static_cast<std::uint32_t>(exception) << 7, 0);
  return true;
#endif
}
bool flush_to_zero() {
#if defined(__aarch64__)
  std::uint64_t fpcr = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcr));
  fpcr |= std::uint64_t{1} << 24;
  asm volatile("msr fpcr, %0" ::"r"(fpcr));
  return true;
#elif defined(__arm__)
  std::uint32_t fpscr = 0;
  asm volatile("vmrs %0, fpscr" : "=r"(fpscr));
  fpscr |= std::uint32_t{1} << 24;
  asm volatile("vmsr fpscr, %0" ::"r"(fpscr));
  return true;
#else
  return sse_only(0, 0x8000);
#endif
}

const EnvironmentChange CHANGES[] = {
    {"X87Precision24Bits", [] { return x87_only(0x0300, 0x0000); }},
    {"X87Precision53Bits", [] { return x87_only(0x0300, 0x0200); }},
#if !NUMERANT_NO_THREADS
    // Windows x64 starts every thread so.
    {"X87Precision53BitsInANewThread", [] { return x87_only(0x0300, 0x0200); }, true},
#endif
#ifdef FE_UPWARD
    {"RoundingUpward", [] { return rounding(FE_UPWARD); }},
#endif
#ifdef FE_DOWNWARD
    {"RoundingDownward", [] { return rounding(FE_DOWNWARD); }},
#endif
#ifdef FE_TOWARDZERO
    {"RoundingTowardZero", [] { return rounding(FE_TOWARDZERO); }},
#endif
    {"X87RoundingUpwardAlone", [] { return x87_only(0x0C00, 0x0800); }},
    {"X87RoundingTowardZeroAlone", [] { return x87_only(0x0C00, 0x0C00); }},
    {"SseRoundingDownwardAlone", [] { return sse_only(0x6000, 0x2000); }},
    {"SseRoundingTowardZeroAlone", [] { return sse_only(0x6000, 0x6000); }},
    // No value the arithmetic meets is subnormal: these two rows hold the
    // controls and the x87's flags given back, not other digits.
    {"FlushToZero", flush_to_zero},
    {"DenormalsAreZero", [] { return sse_only(0, 0x0040); }},
#ifdef FE_INEXACT
    {"TrapsInexact", [] { return trap(FE_INEXACT); }},
#endif
#ifdef FE_UNDERFLOW
    {"TrapsUnderflow", [] { return trap(FE_UNDERFLOW); }},
#endif
#ifdef FE_OVERFLOW
    {"TrapsOverflow", [] { return trap(FE_OVERFLOW); }},
#endif
#ifdef FE_DIVBYZERO
    {"TrapsDivisionByZero", [] { return trap(FE_DIVBYZERO); }},
#endif
#ifdef FE_INVALID
    {"TrapsInvalid", [] { return trap(FE_INVALID); }},
#endif
#if defined(FE_UPWARD) && defined(FE_INEXACT)
    {"AllAtOnce",
     [] {
       const bool changed = rounding(FE_UPWARD);
       x87_only(0x0300, 0x0200);
       sse_only(0, 0x8040);
       trap(FE_INEXACT);
       return changed;
     }},
#endif
};

void PrintTo(const EnvironmentChange& change, std::ostream* out) {
  *out << change.name;
}

class FromAHostThatChangedIt : public ::testing::TestWithParam<EnvironmentChange> {};

// Runs every number through every entry in the changed environment, in
// this thread: the count of answers that differ, with the first few shown.
void check_in_changed_environment(const EnvironmentChange& change, bool& applied) {
  const std::vector<Number> all = numbers();
  const std::vector<Answer>& want = expected();
  std::fenv_t saved;
  std::fegetenv(&saved);
  applied = change.apply();
  if (!applied) {
    std::fesetenv(&saved);
    return;
  }
  // A flag the caller raised stays raised (where raising it cannot trap:
  // some systems raise it by an operation that is inexact too).
  const bool keeps_overflow = (trapped_exceptions() & (FE_OVERFLOW | FE_INEXACT)) == 0;
  if (keeps_overflow) std::feraiseexcept(FE_OVERFLOW);
  const Controls before = controls();
  const std::uint16_t x87_flags_before = x87_status() & X87_FLAGS_AND_SUMMARY;
  int differing = 0;
  int controls_changed = 0;
  int x87_flags_changed = 0;
  int trapped_flags_raised = 0;
  int flags_lost = 0;
  std::string first_differences;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Answer got = answer(all[i].input_base, all[i].output_base, all[i].text);
    if (!(got == want[i])) {
      if (++differing <= 3) {
        first_differences += "  (" + std::to_string(all[i].input_base) + ") " + all[i].text +
                             " -> (" + std::to_string(all[i].output_base) + "): " + got.digits +
                             " where the default gives " + want[i].digits + "\n";
      }
    }
    if (!(controls() == before)) ++controls_changed;
    if ((x87_status() & X87_FLAGS_AND_SUMMARY) != x87_flags_before) ++x87_flags_changed;
    if (std::fetestexcept(before.trapped & FE_ALL_EXCEPT) != 0) ++trapped_flags_raised;
    if (keeps_overflow && std::fetestexcept(FE_OVERFLOW) == 0) ++flags_lost;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(&saved);
  EXPECT_EQ(differing, 0) << differing << " of " << all.size()
                          << " numbers differ from the default environment's in " << change.name
                          << ":\n"
                          << first_differences;
  EXPECT_EQ(controls_changed, 0) << "calls that left other controls than the caller's";
  EXPECT_EQ(x87_flags_changed, 0) << "calls that left the x87's flags other than the caller's";
  EXPECT_EQ(trapped_flags_raised, 0) << "calls that left a trapped exception's flag raised";
  EXPECT_EQ(flags_lost, 0) << "calls that cleared the caller's overflow flag";
}

TEST_P(FromAHostThatChangedIt, GetsTheDefaultEnvironmentsDigitsAndKeepsItsOwn) {
  const EnvironmentChange& change = GetParam();
  expected();  // computed before any change
  bool applied = false;
  if (change.new_thread) {
    std::thread thread([&] { check_in_changed_environment(change, applied); });
    thread.join();
  } else {
    check_in_changed_environment(change, applied);
  }
  if (!applied) GTEST_SKIP() << change.name << " cannot be made on this CPU and system";
}

INSTANTIATE_TEST_SUITE_P(Changes, FromAHostThatChangedIt, ::testing::ValuesIn(CHANGES),
                         [](const ::testing::TestParamInfo<EnvironmentChange>& row) {
                           return std::string(row.param.name);
                         });

// The check above can fail here: the engine's own conversion, called
// without the entries' hold on the environment, gives other digits when the
// caller rounds upward, on this CPU and in this build.
TEST(FromAHostThatChangedIt, TheEngineUnheldGivesOtherDigits) {
#ifdef FE_UPWARD
  const std::vector<Number> all = numbers();
  const std::vector<Answer>& want = expected();
  std::fenv_t saved;
  std::fegetenv(&saved);
  if (std::fesetround(FE_UPWARD) != 0) GTEST_SKIP() << "no rounding upward here";
  int differing = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    char room[MAX_RESULT_LENGTH];
    std::size_t length = 0;
    Verdict verdict;
    if (convert::write_number(convert::engine_base(all[i].input_base),
                              convert::engine_base(all[i].output_base), all[i].text, room, length,
                              verdict) == CONVERTED &&
        std::string(room, length) != want[i].digits) {
      ++differing;
    }
  }
  std::fesetenv(&saved);
  EXPECT_GT(differing, 0) << "rounding upward changed no digit of the unheld engine's";
#else
  GTEST_SKIP() << "no rounding upward here";
#endif
}

// The first cases seen to go wrong, by name: other digits with the x87 at
// 53 bits, and SIGFPE with inexact trapped.
TEST(FromAHostThatChangedIt, NamedCases) {
  if (!X86) GTEST_SKIP() << "the x87's precision control is x86's";
  const std::uint16_t saved = x87_control();
  x87_only(0x0300, 0x0200);
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict{};
  ASSERT_EQ(numerant_convert(36, 10, "ZZZZZZZZZZZZZZZZZZZZ", 20, digits, sizeof digits, &verdict),
            NUMERANT_CONVERTED);
  EXPECT_STREQ(digits, "133674945388437344##000000000000");
  ASSERT_EQ(numerant_convert(10, 36, "0.3333333333333333333", 21, digits, sizeof digits, &verdict),
            NUMERANT_CONVERTED);
  EXPECT_STREQ(digits, "0.C");
  set_x87_control(saved);
  std::fenv_t environment;
  std::fegetenv(&environment);
  trap(FE_INEXACT);
  const int status = numerant_convert(10, 3, "14.5", 4, digits, sizeof digits, &verdict);
  std::fesetenv(&environment);
  ASSERT_EQ(status, NUMERANT_CONVERTED);
  EXPECT_EQ(std::string(digits), "112." + std::string(MAX_FRACTION_DIGITS, '1'));
}

// A host that unmasks an exception after a call, without clearing the
// flags (feenableexcept clears none, nor does writing the x87's control
// word), then calls again: on the x87 a flag left raised would be a trap
// pending, fired by the next waiting x87 instruction, the engine's own
// among them. 0 if every call returned with the default digits and the
// caller's flags its own; a trap ends the process.
#if defined(__x86_64__) || defined(__i386__)
constexpr int UNMASKED[] = {FE_INEXACT, FE_UNDERFLOW, FE_OVERFLOW, FE_DIVBYZERO, FE_INVALID};

void set_masks(int unmasked) {
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
  feenableexcept(unmasked);
#else
  set_x87_control(static_cast<std::uint16_t>((x87_control() | FE_ALL_EXCEPT) & ~unmasked));
  sse_only(0x1F80, static_cast<std::uint32_t>(~unmasked & FE_ALL_EXCEPT) << 7);
#endif
}

int convert_twice(int unmasked) {
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict{};
  std::feclearexcept(FE_ALL_EXCEPT);
  numerant_convert(10, 3, "0.1", 3, digits, sizeof digits, &verdict);
  set_masks(unmasked);
  numerant_convert(10, 3, "0.1", 3, digits, sizeof digits, &verdict);
  numerant_number_value value{};
  numerant_read_number(10, "0.1", 3, &value, &verdict);
  // The caller had no x87 flag raised: it has none now. (SSE's flags may
  // have gained inexact, as the contract allows: they trap nothing later.)
  const bool flags_kept = (x87_status() & X87_FLAGS_AND_SUMMARY) == 0;
  set_masks(0);
  std::feclearexcept(FE_ALL_EXCEPT);
  if (!flags_kept) return 2;
  return std::strcmp(digits,
                     "0.00220022002200220022002200220022010000210021000011010100020220112020121") ==
                 0
             ? 0
             : 3;
}

// Where death tests run, each in a child process, whose status is what a
// trap would end; elsewhere (Windows, under wine) in this one.
TEST(FromAHostThatChangedIt, UnmaskedAfterACallTrapsNothing) {
  for (const int unmasked : UNMASKED) {
#if defined(__GLIBC__)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(convert_twice(unmasked)), ::testing::ExitedWithCode(0), "")
        << "unmasked " << unmasked;
#else
    EXPECT_EQ(convert_twice(unmasked), 0) << "unmasked " << unmasked;
#endif
  }
}

// On Linux a new thread starts with its parent's x87 state, its flags
// included (a Windows thread starts with its own).
#if defined(__GLIBC__) && !NUMERANT_NO_THREADS
TEST(FromAHostThatChangedIt, ANewThreadOfAConvertingParentTrapsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        char digits[NUMERANT_RESULT_CAPACITY];
        numerant_verdict verdict{};
        numerant_convert(10, 3, "0.1", 3, digits, sizeof digits, &verdict);
        int status = 1;
        std::thread thread([&] { status = convert_twice(FE_INEXACT); });
        thread.join();
        std::_Exit(status);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif
#endif

// The host's own x87 raised inexact and then unmasked it: a trap pending,
// to fire at the host's next waiting x87 instruction. A call sets it aside,
// computes, and gives it back as it was, pending still; it fires in the
// host's code, not in the engine's. Here it is read (without waiting) and
// cleared instead.
TEST(FromAHostThatChangedIt, AHostsPendingTrapIsGivenBackPending) {
  if (!X86) GTEST_SKIP() << "a pending trap is the x87's";
  const std::uint16_t saved = x87_control();
  clear_x87_flags();
  volatile long double third = 1.0L;
  third = third / 3.0L;  // the host's own inexact
  set_x87_control(static_cast<std::uint16_t>(saved & ~0x0020U));
  const std::uint16_t pending = x87_status() & X87_FLAGS_AND_SUMMARY;
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict{};
  const int status = numerant_convert(10, 3, "0.1", 3, digits, sizeof digits, &verdict);
  const std::uint16_t after = x87_status() & X87_FLAGS_AND_SUMMARY;
  const std::uint16_t control_after = x87_control();
  clear_x87_flags();
  set_x87_control(saved);
  ASSERT_EQ(status, NUMERANT_CONVERTED);
  EXPECT_STREQ(digits, "0.00220022002200220022002200220022010000210021000011010100020220112020121");
  EXPECT_EQ(after, pending) << "the x87's flags and error summary";
  EXPECT_EQ(control_after, saved & ~0x0020U) << "the x87's control word";
}

}  // namespace
}  // namespace numerant::environment_test
