// The x87 through its own instructions, written out: for a build whose
// compiler may issue none of them. The DOS programs' code generator is told
// there is no x87 (so that the same program runs on a machine without one,
// its doubles in software), and this is how they use a coprocessor when one
// is fitted; on any x86 it is the same unit HardwareExtended reaches through
// long double, and the tests hold the two to each other.
//
// A value lives in memory in the 80-bit format; each operation loads its
// operands, computes once and stores the result, so every result is rounded
// to 64 bits by the unit's precision control (64 bits after FNINIT, as on
// every system we build for) and its rounding (to nearest, ties to even).
// Stores are followed by FWAIT, which an 8087 needs before the memory is
// read.
#pragma once

#include <cstdint>

#include "arithmetic/model_steps.hpp"
#include "arithmetic/x87_format.hpp"

#if defined(__i386__) || defined(__x86_64__)
#define NUMERANT_HAS_COPROCESSOR_INSTRUCTIONS 1

namespace numerant::arithmetic {

class CoprocessorExtended {
 public:
  // What the library says it computes with (numerant_arithmetic).
  static constexpr const char* NAME = "x87";

  static CoprocessorExtended from_double(double x) {
    CoprocessorExtended r;
    asm("fldl %1\n\tfstpt %0\n\tfwait" : "=m"(r.value_) : "m"(x));
    return r;
  }
  static CoprocessorExtended from_integer(std::int32_t n) {
    CoprocessorExtended r;
    asm("fildl %1\n\tfstpt %0\n\tfwait" : "=m"(r.value_) : "m"(n));
    return r;
  }
  static CoprocessorExtended from_bits(const ExtendedBits& bits) {
    CoprocessorExtended r;
    r.value_ = bits;
    return r;
  }

  // The second rounding, from 64 to 53 bits: a store to a double.
  [[nodiscard]] double to_double() const {
    double x = 0;
    asm("fldt %1\n\tfstpl %0\n\tfwait" : "=m"(x) : "m"(value_));
    return x;
  }
  [[nodiscard]] std::uint16_t sign_exponent_bits() const { return value_.sign_exponent; }
  [[nodiscard]] std::uint64_t significand_bits() const { return value_.significand; }

  // The model's steps, in this arithmetic's own operations.
  static double term(const ExtendedBits& power, int digit, double sum) {
    return model_term<CoprocessorExtended>(power, digit, sum);
  }
  static DivisionStep division_step(double v, int base) {
    return model_division_step<CoprocessorExtended>(v, base);
  }

  // Each: a loaded into ST(1), b into ST(0), the operation on the two with
  // the stack popped, the result stored. (In the assembler's syntax the
  // reversed forms' names are swapped: fsubrp computes ST(1) - ST(0).)
  friend CoprocessorExtended operator+(CoprocessorExtended a, CoprocessorExtended b) {
    return a.with(b, Operation::ADD);
  }
  friend CoprocessorExtended operator-(CoprocessorExtended a, CoprocessorExtended b) {
    return a.with(b, Operation::SUBTRACT);
  }
  friend CoprocessorExtended operator*(CoprocessorExtended a, CoprocessorExtended b) {
    return a.with(b, Operation::MULTIPLY);
  }
  friend CoprocessorExtended operator/(CoprocessorExtended a, CoprocessorExtended b) {
    return a.with(b, Operation::DIVIDE);
  }

 private:
  enum class Operation : std::uint8_t { ADD, SUBTRACT, MULTIPLY, DIVIDE };

  [[nodiscard]] CoprocessorExtended with(CoprocessorExtended b, Operation operation) const {
    CoprocessorExtended r;
    switch (operation) {
      case Operation::ADD:
        asm("fldt %1\n\tfldt %2\n\tfaddp\n\tfstpt %0\n\tfwait"
            : "=m"(r.value_)
            : "m"(value_), "m"(b.value_));
        break;
      case Operation::SUBTRACT:
        asm("fldt %1\n\tfldt %2\n\tfsubrp\n\tfstpt %0\n\tfwait"
            : "=m"(r.value_)
            : "m"(value_), "m"(b.value_));
        break;
      case Operation::MULTIPLY:
        asm("fldt %1\n\tfldt %2\n\tfmulp\n\tfstpt %0\n\tfwait"
            : "=m"(r.value_)
            : "m"(value_), "m"(b.value_));
        break;
      case Operation::DIVIDE:
        asm("fldt %1\n\tfldt %2\n\tfdivrp\n\tfstpt %0\n\tfwait"
            : "=m"(r.value_)
            : "m"(value_), "m"(b.value_));
        break;
    }
    return r;
  }

  ExtendedBits value_{};
};

}  // namespace numerant::arithmetic

#else
#define NUMERANT_HAS_COPROCESSOR_INSTRUCTIONS 0
#endif
