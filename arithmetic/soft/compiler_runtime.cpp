// The compiler's runtime for a machine with no floating point, written over
// the program's own software arithmetic: the double operations the DOS
// programs' code generator turns into calls (it is told there is no x87),
// and the 64-bit integer divisions a 16-bit CPU has no instruction for.
//
// A double crosses these calls as its 64 bits (the code generator passes
// and returns it as a 64-bit integer), so the parameters are said so.
// Every result is the IEEE double of the exact one, nearest and ties to
// even: SoftDouble's operations round once, on a double's grid.
#include <bit>
#include <cstdint>

#include "arithmetic/soft/rounding.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"

namespace {

using numerant::arithmetic::SoftDouble;
namespace binary64 = numerant::arithmetic::binary64;
namespace soft = numerant::arithmetic::soft;
using Bits = std::uint64_t;

SoftDouble value(Bits x) {
  return SoftDouble::from_double(std::bit_cast<double>(x));
}
Bits bits(SoftDouble x) {
  return std::bit_cast<Bits>(x.to_double());
}

bool is_not_a_number(Bits x) {
  return (x & ~(Bits{1} << 63)) > (Bits{binary64::EXPONENT_MASK} << binary64::FRACTION_BITS);
}

// -1, 0 or 1 as a is below, equal to or above b; UNORDERED where either is
// not a number. The two zeros are equal.
constexpr int UNORDERED = 2;
int compare(Bits a, Bits b) {
  if (is_not_a_number(a) || is_not_a_number(b)) return UNORDERED;
  constexpr Bits SIGN = Bits{1} << 63;
  if (((a | b) & ~SIGN) == 0) return 0;
  // Sign and magnitude as one ordered unsigned key.
  const auto key = [](Bits x) { return (x & SIGN) != 0 ? ~x : x | SIGN; };
  const Bits x = key(a);
  const Bits y = key(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// A magnitude below 2^64 and a sign, rounded to a double.
Bits from_magnitude(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return 0;
  const std::uint32_t shift = soft::leading_zeros(magnitude);
  const soft::Rounded r = soft::round<soft::DOUBLE_FORMAT>(63 - static_cast<std::int32_t>(shift),
                                                           magnitude << shift, 0);
  return std::bit_cast<Bits>(soft::encode_double(negative, r));
}

// The magnitude of a double truncated toward zero, for |x| below 2^64.
std::uint64_t truncated_magnitude(Bits x) {
  const binary64::Fields f = binary64::decode(std::bit_cast<double>(x));
  if (f.exponent >= 0) return f.exponent >= 64 ? 0 : f.significand << f.exponent;
  return f.exponent <= -64 ? 0 : f.significand >> -f.exponent;
}

std::uint64_t divide(std::uint64_t a, std::uint64_t b) {
  return soft::divide_128_by_64_portable(0, a, b).quotient;
}
std::uint64_t remainder(std::uint64_t a, std::uint64_t b) {
  return soft::divide_128_by_64_portable(0, a, b).remainder;
}
std::uint64_t magnitude(std::int64_t n) {
  return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

}  // namespace

extern "C" {

Bits __adddf3(Bits a, Bits b) {
  return bits(value(a) + value(b));
}
Bits __subdf3(Bits a, Bits b) {
  return bits(value(a) - value(b));
}
Bits __muldf3(Bits a, Bits b) {
  return bits(value(a) * value(b));
}
Bits __divdf3(Bits a, Bits b) {
  return bits(value(a) / value(b));
}

// The comparisons, as the compiler reads their results: each true
// comparison's sign, and unordered operands reading false.
int __eqdf2(Bits a, Bits b) {
  return compare(a, b) == 0 ? 0 : 1;
}
int __nedf2(Bits a, Bits b) {
  return compare(a, b) == 0 ? 0 : 1;
}
int __ltdf2(Bits a, Bits b) {
  const int c = compare(a, b);
  return c == UNORDERED ? 1 : c;
}
int __ledf2(Bits a, Bits b) {
  const int c = compare(a, b);
  return c == UNORDERED ? 1 : c;
}
int __gtdf2(Bits a, Bits b) {
  const int c = compare(a, b);
  return c == UNORDERED ? -1 : c;
}
int __gedf2(Bits a, Bits b) {
  const int c = compare(a, b);
  return c == UNORDERED ? -1 : c;
}
int __unorddf2(Bits a, Bits b) {
  return compare(a, b) == UNORDERED ? 1 : 0;
}

Bits __floatsidf(std::int32_t n) {
  return from_magnitude(n < 0, magnitude(n));
}
Bits __floatunsidf(std::uint32_t n) {
  return from_magnitude(false, n);
}
Bits __floatdidf(std::int64_t n) {
  return from_magnitude(n < 0, magnitude(n));
}
Bits __floatundidf(std::uint64_t n) {
  return from_magnitude(false, n);
}

// Toward zero; the value must fit the result, as a C cast requires.
std::int32_t __fixdfsi(Bits x) {
  const std::uint64_t m = truncated_magnitude(x);
  return static_cast<std::int32_t>((x >> 63) != 0 ? std::uint64_t{0} - m : m);
}
std::uint32_t __fixunsdfsi(Bits x) {
  return static_cast<std::uint32_t>(truncated_magnitude(x));
}

// The C library's floor, which the code generator calls for std::floor:
// on the bits, the fraction below the point cleared, a negative value's
// magnitude first moved up to the next integer (a carry into the exponent
// field makes the next power of two, as it should).
double floor(double x) noexcept {
  const Bits v = std::bit_cast<Bits>(x);
  const binary64::Fields f = binary64::decode(x);
  if (f.biased == binary64::EXPONENT_MASK || f.exponent >= 0) return x;  // integral, or not finite
  if (f.biased < static_cast<std::uint32_t>(binary64::EXPONENT_BIAS)) {  // |x| < 1
    if ((v << 1) == 0) return x;                                         // a zero keeps its sign
    return f.negative ? -1.0 : 0.0;
  }
  const Bits below_point = (Bits{1} << -f.exponent) - 1;
  if ((v & below_point) == 0) return x;
  return std::bit_cast<double>(((f.negative ? v + below_point + 1 : v) & ~below_point));
}

std::uint64_t __udivdi3(std::uint64_t a, std::uint64_t b) {
  return divide(a, b);
}
std::uint64_t __umoddi3(std::uint64_t a, std::uint64_t b) {
  return remainder(a, b);
}
std::int64_t __divdi3(std::int64_t a, std::int64_t b) {
  const std::uint64_t q = divide(magnitude(a), magnitude(b));
  return static_cast<std::int64_t>((a < 0) != (b < 0) ? std::uint64_t{0} - q : q);
}
std::int64_t __moddi3(std::int64_t a, std::int64_t b) {
  const std::uint64_t r = remainder(magnitude(a), magnitude(b));
  return static_cast<std::int64_t>(a < 0 ? std::uint64_t{0} - r : r);
}

}  // extern "C"
