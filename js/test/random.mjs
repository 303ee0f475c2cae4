// Random number texts from a fixed seed: any length up to 81 characters,
// with or without sign and radix point, mixed case, biased toward long
// texts and the largest digits; some refused; and numbers whose digits
// the x87's ties to even decide.

// mulberry32: small, fast, and the same sequence on every machine.
export function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, below: (n) => Math.floor(next() * n) };
}

const UPPER = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
const LOWER = UPPER.toLowerCase();

export function randomNumber(random, base) {
  const digits = random.below(2) === 0 ? UPPER : LOWER;
  const length = random.below(4) === 0 ? 81 - random.below(3) : 1 + random.below(81);
  const sign = random.below(4);
  let text = sign === 0 ? '-' : sign === 1 ? '+' : '';
  const largest = random.below(5) === 0;
  while (text.length < length) {
    text += digits[largest ? base - 1 - (random.below(2) % base) : random.below(base)];
  }
  if (random.below(4) !== 0) {
    const first = sign <= 1 ? 1 : 0;
    const at = first + random.below(text.length - first + 1);
    text = text.slice(0, at) + '.' + text.slice(at + (random.below(2) === 0 ? 1 : 0));
  }
  return text.slice(0, 81);
}

// An integer 2^64 + c in a base 2^m (m = 1..5), with c below 2^53, odd,
// and its low 13 bits 0 1000 0000 0001: the exact sum that reads its
// leading digit has 65 bits, rounds to 64 bits on a tie (ties to even
// keeps it, ties away would not), and then to 53 bits on a second tie,
// which that first rounding decides. A fraction and a sign now and then.
export function tieNumber(random, base) {
  const high = BigInt(random.below(2 ** 20)) * (2n ** 20n) + BigInt(random.below(2 ** 20));
  const value = (1n << 64n) + (high << 13n) + 0x801n;
  let text = value.toString(base);
  if (random.below(2) === 0) text = text.toUpperCase();
  if (random.below(3) === 0) text = '-' + text;
  if (random.below(3) === 0) text += '.' + randomNumber(random, base).replace(/[-+.]/g, '').slice(0, 8);
  return text;
}

export const POWER_OF_TWO_BASES = [2, 4, 8, 16, 32];

// A refused number now and then: a stray character or radix points.
export function spoiled(random, text) {
  switch (random.below(3)) {
    case 0: return text + 'Z@';
    case 1: return text + '..';
    default: return text.slice(0, 40) + '.' + text.slice(40) + '.1.2';
  }
}
