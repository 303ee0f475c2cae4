// The model's two steps past the exact integers (arithmetic/model_steps.hpp)
// for the software backend, whose general operations cost several times the
// x87's, in integer arithmetic and the one double division the model's
// quotient is: a value significand * 2^exponent, its roundings to the
// extended format and to a double (both the software arithmetic's one
// rounding, rounding.hpp), the sum of two such values rounded from its exact
// value, the double of a value, and the steps themselves. The 128-bit values
// are wide_integer.hpp's, the compiler's own where it has one: every CPU runs
// this code.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "arithmetic/model_steps.hpp"
#include "arithmetic/soft/rounding.hpp"
#include "arithmetic/soft/wide_integer.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::arithmetic::soft::steps {

// A value significand * 2^exponent, the significand below 2^64.
struct Scaled {
  std::uint64_t significand;
  int exponent;
};

// (high * 2^64 + low) * 2^exponent, 1 <= high < 2^63, rounded to the 64
// bits of the extended format by the one rounding. The result's top bit is
// 2^63. (A product of 64 and 7 bits, the term's, has that high word.)
constexpr Scaled round_to_extended(std::uint64_t high, std::uint64_t low, int exponent) {
  assert(high != 0 && high >> 63 == 0);
  // 1 to 63, so both shifts below are defined, and high is no zero to count.
  const int s = __builtin_clzll(high);
  // The top 64 bits, and the dropped ones moved up to the top of a word.
  const std::uint64_t top = (high << s) | (low >> (64 - s));
  const std::uint64_t dropped = low << s;
  // The top bit stands for 2^(exponent + 127 - s).
  const Rounded r = round<EXTENDED_FORMAT>(exponent + 127 - s, top, dropped);
  assert(!r.overflow && r.significand != 0);
  return {r.significand, r.exponent - 63};
}

// A value of the extended format, its top bit 2^63, rounded to a double's
// 53 bits by the one rounding: the normal double it is, its fields written
// straight.
constexpr double round_to_double(Scaled v) {
  assert(v.significand >> 63 != 0);
  const Rounded r = round<DOUBLE_FORMAT>(v.exponent + 63, v.significand, 0);
  assert(!r.overflow && r.exponent >= binary64::MIN_NORMAL_EXPONENT);
  return encode_double(false, r);
}

// a + b exactly, as (high * 2^64 + low) * 2^(exponent - 64), high's top
// bit set; both significands with their top bit at 2^63. The sum is exact
// in 128 bits up to 64 places apart; further apart, the lesser value lies
// below half the greater's unit, so that the greater alone rounds as the
// sum does.
struct ExactSum {
  std::uint64_t high;
  std::uint64_t low;
  int exponent;
};
constexpr ExactSum exact_sum(Scaled a, Scaled b) {
  assert(a.significand >> 63 != 0 && b.significand >> 63 != 0);
  if (a.exponent < b.exponent) {
    const Scaled greater = b;
    b = a;
    a = greater;
  }
  const int distance = a.exponent - b.exponent;
  if (distance > 64) return {a.significand, 0, a.exponent};
  std::uint64_t high = a.significand;
  std::uint64_t low = b.significand;
  int exponent = a.exponent;
  if (distance < 64) {
    high += b.significand >> distance;
    // b's bits below the greater's unit (none at distance 0: the first
    // shift drops b's top bit and the second moves a zero up).
    low = (b.significand << 1) << (63 - distance);
    if (high < a.significand) {
      // A carry past 2^64: one place down (low's last bit, below b's
      // lowest, is zero).
      low = (high << 63) | (low >> 1);
      high = (high >> 1) | (std::uint64_t{1} << 63);
      ++exponent;
    }
  }
  return {high, low, exponent};
}

// The 53 bits a sum keeps (alone, or added to a double's exponent field,
// which leaves their last bit as it is) rounded by `below`, the 11 bits
// below them with the 64-bit rounding's unit added, at most 2^11: one more
// where that is above half of 2^11, or at half with the kept bits odd (and
// where the first rounding carried into the kept bits, at 2^11, by the
// same sum). Both sums below round by it.
constexpr int NARROWING = 63 - binary64::FRACTION_BITS;  // 11
constexpr std::uint64_t BELOW = (std::uint64_t{1} << NARROWING) - 1;
constexpr std::uint64_t rounded_to_53(std::uint64_t kept, std::uint64_t below) {
  assert(below <= BELOW + 1);
  return kept + ((below + (BELOW >> 1) + (kept & 1U)) >> NARROWING);
}

// a + b rounded to the extended format and that to a double, nearest and
// ties to even each, for a sum in the range of normal doubles, in one pass.
// The 53 bits kept are the sum's top ones. The double's fields are made by
// adding the bits kept, their top bit included, to the exponent field less
// one, so that the top bit, and a carry of the roundings, raise the
// exponent as they should. Every step a few integer operations, as each
// term of a reading waits for this one's result.
constexpr double round_sum_to_double(Scaled a, Scaled b) {
  const ExactSum sum = exact_sum(a, b);
  const std::uint64_t below =
      (sum.high & BELOW) + (rounds_up_to_extended(sum.high, sum.low) ? 1U : 0U);
  const std::uint64_t rounded = rounded_to_53(sum.high >> NARROWING, below);
  const int top = sum.exponent + 63;  // the exponent of high's top bit
  assert(top >= binary64::MIN_NORMAL_EXPONENT && top + 1 <= binary64::EXPONENT_BIAS);
  const auto field_below = static_cast<std::uint64_t>(top + binary64::EXPONENT_BIAS - 1);
  return std::bit_cast<double>((field_below << binary64::FRACTION_BITS) + rounded);
}

// c + t rounded as round_sum_to_double rounds it, c a positive normal
// double given as its bits, for a sum in the range of normal doubles; t
// may also be zero (its significand 0, any exponent), and adds nothing.
//
// Shortcut: where t's top bit lies 1 to 63 places below c's and the exact
// sum stays in c's binade (the common case of a fraction's reading, each
// term below the sum before it), the sum's 64 bits are c's 53 with t's bits
// from c's 54th place down added, and c's 11 zeros below its 53 bits take
// no carry: the 11 bits below the 53 kept, and the bit the 64-bit rounding
// looks at, are t's alone. The bits kept, field and all, are then c's bits
// plus t's bits from c's unit up, and the 53-bit rounding is the same.
// Every operation but the shift of t and the additions waits on t alone,
// so that the sum of one term and the next chain through few operations. A
// zero t takes it too, where it is as far below c as a term of the same
// power would be: every bit it adds is zero.
constexpr double sum_below_to_double(std::uint64_t c_bits, Scaled t) {
  assert((t.significand == 0 || t.significand >> 63 != 0) &&
         (c_bits >> binary64::FRACTION_BITS) != 0);
  // c as a Scaled of 64 bits, its field less this bias the exponent.
  constexpr int BIAS = binary64::INTEGER_BIAS + NARROWING;
  const std::uint64_t c_significand = (c_bits << NARROWING) | (std::uint64_t{1} << 63);
#if !defined(__OPTIMIZE_SIZE__)  // where size counts (the DOS programs), 900 bytes
  // How far t's top bit lies below c's, t's part of the sub taken first.
  const int distance = static_cast<int>(c_bits >> binary64::FRACTION_BITS) - (t.exponent + BIAS);
  if (distance >= 1 && distance <= 63) {
    const std::uint64_t t_high = t.significand >> distance;  // from c's 64-bit unit up
    if (t_high <= ~c_significand) {                          // no carry past c's binade
      const std::uint64_t t_low = t.significand << (64 - distance);
      const std::uint64_t below =
          (t_high & BELOW) + (rounds_up_to_extended(t_high, t_low) ? 1U : 0U);
      // t's bits from c's unit up, shifted from t's own (the same bits as
      // t_high's top 53, one shift fewer after the distance).
      const std::uint64_t kept = c_bits + ((t.significand >> NARROWING) >> distance);
      return std::bit_cast<double>(rounded_to_53(kept, below));
    }
  }
#endif
  if (t.significand == 0) return std::bit_cast<double>(c_bits);
  const int c_exponent = static_cast<int>(c_bits >> binary64::FRACTION_BITS) - BIAS;
  return round_sum_to_double(t, {c_significand, c_exponent});
}

// A positive normal double as significand * 2^exponent: its fields read
// straight, as no denormal, sign or infinity needs telling apart.
constexpr Scaled scaled(double v) {
  assert(v > 0 && v - v == 0 && binary64::decode(v).biased != 0);
  const auto bits = std::bit_cast<std::uint64_t>(v);
  return {(bits & binary64::FRACTION_MASK) | binary64::IMPLICIT_BIT,
          static_cast<int>(bits >> binary64::FRACTION_BITS) - binary64::INTEGER_BIAS};
}

// A positive normal value of the extended format as significand *
// 2^exponent, the same way.
constexpr Scaled scaled(const ExtendedBits& v) {
  assert(v.significand >> 63 != 0 && (v.sign_exponent & extended80::EXPONENT_MASK) != 0 &&
         (v.sign_exponent & extended80::SIGN_BIT) == 0);
  return {v.significand, static_cast<int>(v.sign_exponent) - extended80::EXPONENT_BIAS - 63};
}

// significand * 2^exponent as a double; significand < 2^53, and the value
// normal and below 2^1024.
inline double to_double(std::uint64_t significand, int exponent) {
  if (significand == 0) return 0.0;
  const auto value = static_cast<double>(significand);  // exact
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return std::bit_cast<double>(bits +
                               (static_cast<std::uint64_t>(exponent) << binary64::FRACTION_BITS));
}

// model_term: for a digit 0 <= d < 36 and a sum c >= 0 (an integer, or a
// fraction's sum below 1), double(power * d + c), the product and the sum
// each rounded to 64 bits, and the sum then to a double, nearest and ties
// to even.
//
// The power is P * 2^E with P its 64-bit significand, so the exact product
// P * d (d < 2^6) fits 128 bits and is rounded once, as the model rounds
// it; c is exact in both formats, and the sum is rounded from its exact
// value. A zero digit adds an exact zero: c itself. Inlined into
// SoftArithmetic::term, which the reading loops call: inlined into the two
// loops of the fraction reading as well, it made the fractions and the
// decimals 1 to 4% slower, and the long integers 2% faster.
[[gnu::always_inline]] inline double term(const ExtendedBits& power_bits, int d, double c) {
  assert(d >= 0 && d < 64 && c >= 0);
  const Scaled power = scaled(power_bits);
  // c as its bits, and every test of it on them: the sum then stays in an
  // integer register from term to term of a reading loop.
  const auto c_bits = std::bit_cast<std::uint64_t>(c);
  // P * d, rounded once, as the model rounds it, taken as P * 2d * 2^-1:
  // P >= 2^63 and 2d >= 2, so the product's high word is never zero, and
  // every digit takes the same path (a power-of-two digit's product is
  // exact). A zero digit is taken as one, and its product then made zero:
  // no branch on the digit, which no predictor foresees (a third of a
  // base-3 fraction's digits are zeros), and the sum adds the zero as it
  // adds any term.
  const std::uint64_t twice = d == 0 ? 2 : 2 * static_cast<std::uint64_t>(d);
  const Wide product = multiply_64x32(power.significand, twice);
  Scaled term = round_to_extended(product.high, product.low, power.exponent - 1);
  term.significand &= std::uint64_t{0} - static_cast<std::uint64_t>(d != 0);
  if (c_bits != 0) return sum_below_to_double(c_bits, term);
  return d == 0 ? c : round_to_double(term);
}

// The model's sign applied to an integer part's value c >= 0:
// double(-c - nudge), the difference rounded to 64 bits and then to a
// double, for a nudge > 0 and both normal (or c zero, where it is -nudge
// exactly). A negation is exact and rounding to nearest is symmetric, so
// it is c + nudge rounded as round_sum_to_double rounds it, negated.
inline double negated_with_nudge(double c, double nudge) {
  if (c == 0) return -nudge;
  // Each as the sum takes it: its top bit at 2^63.
  const auto topped = [](Scaled v) {
    return Scaled{v.significand << NARROWING, v.exponent - NARROWING};
  };
  return -round_sum_to_double(topped(scaled(c)), topped(scaled(nudge)));
}

// The integer part of a double v >= 0 as M * 2^E, E >= 0: from 2^53 on,
// where every double is an integer, its fields; below, the integer itself
// (the conversion truncates).
inline Scaled integer_part(double v) {
  assert(v >= 0);
  if (v >= static_cast<double>(binary64::EXACT_INTEGER_LIMIT)) return scaled(v);
  return {static_cast<std::uint64_t>(binary64::to_int64(v)), 0};
}

// model_division_step: for an integer v >= 0 below 2^1024 and a base of
// 2..36, q = double(v / base), fq = floor(q), r = double(v - base * fq),
// each quotient and difference rounded first to 64 bits and then to a
// double, nearest and ties to even; r is an integer (below), its own floor.
//
// The quotient's two roundings give the double nearest v / base, the
// division's own result. Rounding to 64 bits and then to 53 differs from
// rounding once only where the first lands on a midpoint of the 53-bit
// grid that the exact value is not on: the ten bits after the 54th all
// equal, and more bits behind them. base = odd * 2^j, and for odd = 1 the
// quotient is exact. Otherwise v / base = (M / odd) * 2^(E - j), v = M * 2^E
// (M < 2^53), and M / odd has an integer part of at most 52 bits, so from
// the 53rd bit on, the quotient's bits are those of a fraction x / odd, 0 <
// x < odd, which never ends: each bit doubles x modulo odd, and a run of k
// zeros from x >= 1 needs 2^k * x < odd <= 35, so k <= 5 (a run of ones is
// a run of zeros of (odd - x) / odd). The engine holds rounding to nearest
// for each call (float_environment.hpp).
//
// The product base * fq has at most 6 + 53 bits, so the model's rounding of
// it to 64 bits changes nothing; and v - base * fq is small and exact in
// both formats (below), so neither of its roundings changes it.
inline DivisionStep division_step(double v, int base) {
  assert(v >= 0 && base >= 2 && base <= 36);
  const auto b = static_cast<std::uint64_t>(base);
  // v = M * 2^E, E >= 0.
  const Scaled whole_v = integer_part(v);
  const std::uint64_t m = whole_v.significand;
  const int e = whole_v.exponent;
  assert(e > 0 || static_cast<double>(m) == v);  // v an integer
  if (m == 0) return {0.0, 0.0};
  const double q = v / static_cast<double>(base);
  // fq = floor(q) = F * 2^G, G >= 0: q itself from 2^53 on (G > 0).
  const Scaled whole_q = integer_part(q);
  const std::uint64_t f = whole_q.significand;
  const int g = whole_q.exponent;
  const double fq = g > 0 ? q : static_cast<double>(f);
  // r = v - base * fq, exact as an integer scaled by 2^G. fq < v, so G <= E,
  // and E - G <= 7 (fq is about v / base, v below 2^59 when G = 0): both
  // terms are below 2^60 in units of 2^G. Their difference is far smaller:
  // q is v / base to within half its unit 2^G (or, below 2^53, fq to within
  // one of it), so |r| is below base + 1 units of 2^G, and both formats hold
  // it exactly: no rounding.
  assert(g <= e && e - g <= 7);
  const std::uint64_t a = m << (e - g);
  const std::uint64_t product = b * f;
  if (a == product) return {fq, 0.0};
  const bool negative = product > a;
  const std::uint64_t r = negative ? product - a : a - product;
  assert(r <= b);
  const double magnitude = to_double(r, g);
  return {fq, negative ? -magnitude : magnitude};
}

}  // namespace numerant::arithmetic::soft::steps
