// Powers of a base in the extended format: the algorithm itself, and a
// table of its results for every base and exponent a number can need.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <numerant/number_syntax.hpp>

#include "arithmetic/extended.hpp"
#include "arithmetic/x87_format.hpp"

namespace numerant::convert {

// A number text has at most MAX_NUMBER_LENGTH characters: an integer
// digit's power is at most that less one (the last digit's is 0), and a
// fraction digit's at least minus that less one (the point takes one).
constexpr int MAX_EXPONENT = static_cast<int>(MAX_NUMBER_LENGTH) - 1;
static_assert(MAX_EXPONENT == 80);

// base^exponent by squaring, each product rounded in the arithmetic and kept there:
// start with base, then for each bit of |exponent| below its highest set
// bit, from the highest down, square and, for a 1 bit, multiply by base.
// A negative exponent takes 1 / that, rounded once more.
// Requires: 2 <= base <= 36, |exponent| <= MAX_EXPONENT.
template <arithmetic::ExtendedArithmetic Arithmetic>
constexpr Arithmetic power(Base base, int exponent) {
  assert(base >= MIN_BASE && base <= MAX_BASE);
  assert(exponent >= -MAX_EXPONENT && exponent <= MAX_EXPONENT);
  if (exponent == 0) return Arithmetic::from_integer(1);
  const Arithmetic factor = Arithmetic::from_integer(base);
  const unsigned magnitude =
      exponent < 0 ? static_cast<unsigned>(-exponent) : static_cast<unsigned>(exponent);
  int bit = 0;
  while ((magnitude >> (bit + 1)) != 0) ++bit;  // the highest set bit
  Arithmetic r = factor;
  for (--bit; bit >= 0; --bit) {
    r = r * r;
    if (((magnitude >> bit) & 1U) != 0) r = r * factor;
  }
  return exponent < 0 ? Arithmetic::from_integer(1) / r : r;
}

constexpr std::size_t POWERS_PER_BASE = 2 * MAX_EXPONENT + 1;
using PowerRow = std::array<arithmetic::ExtendedBits, POWERS_PER_BASE>;

#ifndef NUMERANT_COMPACT_POWERS
#define NUMERANT_COMPACT_POWERS 0
#endif

// One base's powers, base^-80 .. base^80, each made when it is first asked
// for, by the algorithm above over the software arithmetic, which gives the
// x87's results bit for bit (the tests compare the table with both).
//
// The algorithm's value after the top bits of k is its result for the
// number those bits make, k / 2: so base^k = (base^(k/2))^2, times base for
// an odd k, with the very same roundings, and each power costs two products
// (a negative one a quotient more). The table below is made of these rows
// while compiling; where it does not fit, a run keeps one row and makes
// only the powers the numbers it reads ask for.
class PowerRowOnDemand {
 public:
  constexpr const arithmetic::ExtendedBits& bits(Base base, int exponent) {
    assert(base >= MIN_BASE && base <= MAX_BASE);
    assert(exponent >= -MAX_EXPONENT && exponent <= MAX_EXPONENT);
    if (base != base_) {
      base_ = base;
      known_ = {};
    }
    if (!known_[at(exponent)]) {
      if (exponent >= 0) {
        positive(exponent);
      } else {
        keep(exponent, arithmetic::SoftExtended::from_integer(1) / positive(-exponent));
      }
    }
    return row_[at(exponent)];
  }

 private:
  static constexpr std::size_t at(int exponent) {
    return static_cast<std::size_t>(exponent + MAX_EXPONENT);
  }
  constexpr void keep(int exponent, arithmetic::SoftExtended v) {
    row_[at(exponent)] = {v.sign_exponent_bits(), v.significand_bits()};
    known_[at(exponent)] = true;
  }
  // base^k for k >= 0, made (and its halves before it) where not yet known.
  constexpr arithmetic::SoftExtended positive(int k) {
    using arithmetic::SoftExtended;
    if (known_[at(k)]) return SoftExtended::from_bits(row_[at(k)]);
    SoftExtended v = SoftExtended::from_integer(k == 0 ? 1 : base_);
    if (k > 1) {
      const SoftExtended half = positive(k / 2);
      v = (k % 2 == 0) ? half * half : half * half * v;
    }
    keep(k, v);
    return v;
  }

  Base base_ = 0;
  PowerRow row_{};
  std::array<bool, POWERS_PER_BASE> known_{};
};

#if NUMERANT_COMPACT_POWERS
// Where memory is short (a DOS program's one 64 KiB segment holds code,
// data and stack; the whole table takes about 67 KB there), the input
// base's powers alone, made as the numbers ask for them and kept from one
// number to the next: the one state the engine keeps, in a build whose
// programs run on one thread (the exception include/numerant/convert.hpp
// states).
inline PowerRowOnDemand power_row_on_demand;

inline const arithmetic::ExtendedBits& table_power_bits(Base base, int exponent) {
  return power_row_on_demand.bits(base, exponent);
}
#else
using PowerTable = std::array<PowerRow, MAX_BASE - MIN_BASE + 1>;

// Every power of every base, computed while compiling. A lookup replaces up
// to seven products and a quotient per digit.
constexpr PowerTable make_power_table() {
  PowerTable table{};
  for (Base base = MIN_BASE; base <= MAX_BASE; ++base) {
    PowerRowOnDemand row;
    for (int k = -MAX_EXPONENT; k <= MAX_EXPONENT; ++k) {
      table[static_cast<std::size_t>(base - MIN_BASE)][static_cast<std::size_t>(k + MAX_EXPONENT)] =
          row.bits(base, k);
    }
  }
  return table;
}

inline constexpr PowerTable POWER_TABLE = make_power_table();

// The bits of power<Arithmetic>(base, exponent), from the table.
constexpr const arithmetic::ExtendedBits& table_power_bits(Base base, int exponent) {
  assert(base >= MIN_BASE && base <= MAX_BASE);
  assert(exponent >= -MAX_EXPONENT && exponent <= MAX_EXPONENT);
  return POWER_TABLE[static_cast<std::size_t>(base - MIN_BASE)]
                    [static_cast<std::size_t>(exponent + MAX_EXPONENT)];
}
#endif

// power<Arithmetic>(base, exponent), from the table (or the row).
template <arithmetic::ExtendedArithmetic Arithmetic>
Arithmetic table_power(Base base, int exponent) {
  return Arithmetic::from_bits(table_power_bits(base, exponent));
}

}  // namespace numerant::convert
