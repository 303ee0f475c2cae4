/* numerant's conversion engine for C, and for every language that calls C:
 * one number text, written in one base from 2 to 36, converted to its digits
 * in another, with the digits of the x87's 80-bit arithmetic on every CPU.
 *
 *   char digits[NUMERANT_RESULT_CAPACITY];
 *   numerant_verdict verdict;
 *   if (numerant_convert(10, 2, "14.5", 4, digits, sizeof digits, &verdict)
 *       == NUMERANT_CONVERTED)
 *     puts(digits);                                   (1110.1)
 *   else
 *     for (size_t i = 0; i < numerant_message_count(&verdict); ++i)
 *       fputs(numerant_message_text(&verdict, i), stderr);
 *
 * Plain C (C99 and later, and C++). The caller owns every buffer; nothing
 * here allocates, writes to a stream or keeps state between calls, so calls
 * may run on any number of threads at once. A text is given as a pointer
 * and a length: it is never read past its length, may hold any bytes (a
 * zero byte among them, which is no digit), and is never written.
 *
 * The digits do not depend on the caller's floating-point environment:
 * each call computes in the one its arithmetic needs (to nearest, the x87
 * at 64-bit precision, subnormals kept, no trap), whatever the calling
 * thread has set (the x87 at 53 bits, as Windows x64 starts threads; another
 * rounding direction; flush-to-zero; exceptions unmasked), and gives the
 * caller's controls back exactly before it returns, refusals included. No
 * floating-point exception can trap inside a call. The x87's sticky flags
 * come back exactly as the caller had them: a flag raised there becomes a
 * trap the moment its exception is unmasked, so the call leaves none of its
 * own, and a trap the caller has pending is set aside for the call and
 * given back, to fire in the caller's own code. The other units' flags
 * (SSE's, ARM's, POWER's, z's, RISC-V's) are never cleared: those the caller had
 * stay raised; the call may raise those of exceptions the caller has
 * masked (inexact on nearly every call), and leaves those of exceptions it
 * traps as they were, so that no trap is left pending for the caller's
 * next instruction either.
 */
#ifndef NUMERANT_CONVERT_H
#define NUMERANT_CONVERT_H

#include <numerant/api.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The status of a call: the digits were written, or the number refused. */
#define NUMERANT_CONVERTED 0
#define NUMERANT_REFUSED 1

#define NUMERANT_MIN_BASE 2
#define NUMERANT_MAX_BASE 36

/* The longest number text that is converted. */
#define NUMERANT_MAX_NUMBER_LENGTH 81
/* The longest result (sign, 420 integer digits, radix point, 71 fraction
 * digits), and a buffer that holds it with its terminating zero byte. */
#define NUMERANT_MAX_RESULT_LENGTH 493
#define NUMERANT_RESULT_CAPACITY (NUMERANT_MAX_RESULT_LENGTH + 1)

/* Why a number was refused, in the order the checks run. */
enum numerant_refusal {
  NUMERANT_REFUSAL_NONE = 0,         /* converted */
  NUMERANT_REFUSAL_INPUT_BASE = 1,   /* input base outside 2..36 (output base not looked at) */
  NUMERANT_REFUSAL_OUTPUT_BASE = 2,  /* output base outside 2..36 */
  NUMERANT_REFUSAL_DIGIT = 3,        /* a character that is no digit of the input base */
  NUMERANT_REFUSAL_RADIX_POINTS = 4, /* two or more radix points */
  NUMERANT_REFUSAL_LENGTH = 5,       /* more than NUMERANT_MAX_NUMBER_LENGTH characters */
  /* The number is good, but the caller's result buffer cannot hold its
   * digits and their terminating zero: `result_length` says how many
   * digits there are. The program never meets this, and has no words for
   * it (no messages). */
  NUMERANT_REFUSAL_RESULT_CAPACITY = 6
};

/* What happened to one number. */
typedef struct numerant_verdict {
  int refusal; /* an enum numerant_refusal */
  /* Radix points after the second that the digit scan met before it
   * ended: each has a message of its own ahead of the refusal's. */
  size_t surplus_radix_points;
  /* RADIX_POINTS: how many the text holds. */
  size_t radix_points;
  /* DIGIT: where the refused byte is (0 for the first byte of the text),
   * and the byte itself. */
  size_t position;
  unsigned char character;
  /* LENGTH: the length of the text. */
  size_t length;
  /* CONVERTED: how many characters the digits have (the terminating zero
   * not counted). RESULT_CAPACITY: how many they would have. */
  size_t result_length;
} numerant_verdict;

/* Converts `text` (`length` bytes; NULL only with length 0) from input_base
 * to output_base. Returns NUMERANT_CONVERTED with the digits and a zero
 * byte in `result`, or NUMERANT_REFUSED with `result` untouched. A base
 * outside 2..36 is refused whatever its value: no base is ever narrowed or
 * wrapped. `result` has room for `capacity` bytes, the zero included;
 * NUMERANT_RESULT_CAPACITY always suffices. `verdict` (may be NULL) says
 * what happened. */
NUMERANT_API int numerant_convert(int input_base, int output_base, const char* text, size_t length,
                                  char* result, size_t capacity, numerant_verdict* verdict);

/* How many messages the program writes for a verdict, in this order: one
 * for each surplus radix point, then those of the refusal (two for a
 * digit, one otherwise). None for a conversion, nor for RESULT_CAPACITY. */
NUMERANT_API size_t numerant_message_count(const numerant_verdict* verdict);

/* Message `index` of a verdict, exactly as the program writes it (each
 * ends with a line feed; some begin with one), zero-terminated, in static
 * storage; NULL for an index from numerant_message_count on. */
NUMERANT_API const char* numerant_message_text(const numerant_verdict* verdict, size_t index);

/* The messages of a verdict on one line, as an error message shows them:
 * each without the line feeds the program writes around it, one space
 * between, and a sentence that the next ones repeat written once with how
 * many times it stands:
 *
 *   There are too many radix points in this input value. (3 times) Digits
 *   in Input number must be between zero and (Input base - 1). Invalid digit(s).
 *
 * Zero-terminated in `line`, which has room for `capacity` bytes
 * (NUMERANT_MESSAGES_LINE_CAPACITY always suffices; with less the line is
 * cut there, still zero-terminated; with 0 nothing is written). Returns the
 * whole line's length, the zero not counted: 0 for a verdict without
 * messages. */
#define NUMERANT_MESSAGES_LINE_CAPACITY 256
NUMERANT_API size_t numerant_messages_line(const numerant_verdict* verdict, char* line,
                                           size_t capacity);

/* A refusal in one sentence, as an error message of any language says it:
 *
 *   cannot convert '12A' from base 10 to base 2: 'A' at index 2: Digits in
 *   Input number must be between zero and (Input base - 1). Invalid digit(s).
 *
 * Each binding names the number, the bases and the refused character in its
 * own way (Python's repr, a JSON string, an SQL literal), and the sentence
 * is built around them here, with the messages line above. A number longer
 * than NUMERANT_SHOWN_CHARACTERS is shown by its first ones, then "... (N
 * characters)" (or the binding's own unit). */
#define NUMERANT_SHOWN_CHARACTERS 40

typedef struct numerant_refusal_names {
  /* The number as the binding writes a literal of it: of the whole text,
   * or of its first NUMERANT_SHOWN_CHARACTERS characters where it is
   * longer. Zero-terminated; NULL: the number is "a number". */
  const char* number;
  /* The whole text's length, in `unit`s ("characters" where NULL), and how
   * many of them `number` shows: fewer than the length add the "...". */
  size_t length;
  size_t shown;
  const char* unit;
  /* The bases as the caller gave them, zero-terminated (NULL: "?"). */
  const char* input_base;
  const char* output_base;
  /* DIGIT: the refused character as the binding writes a literal of it,
   * zero-terminated, and its index in the text, as the binding counts
   * (NULL: the character is not named). */
  const char* character;
  size_t position;
} numerant_refusal_names;

/* The sentence for a refused verdict, zero-terminated in `sentence`, which
 * has room for `capacity` bytes (with less it is cut there, still
 * zero-terminated; with 0 nothing is written). Returns the whole
 * sentence's length, the zero not counted, so that a caller whose buffer
 * was short can call again with one that is not. */
NUMERANT_API size_t numerant_refusal_sentence(const numerant_verdict* verdict,
                                              const numerant_refusal_names* names, char* sentence,
                                              size_t capacity);

/* One part of a number as the arithmetic read it: the double, and the
 * same value in the x87's 80-bit format (sign and 15-bit biased exponent
 * in `sign_exponent`, the 64-bit significand with its explicit top bit). */
typedef struct numerant_part_value {
  double value;
  uint16_t sign_exponent;
  uint64_t significand;
} numerant_part_value;

typedef struct numerant_number_value {
  numerant_part_value integer_part;
  numerant_part_value fraction_part;
} numerant_number_value;

/* The values the conversion reads from `text` in input_base, before it
 * writes any digit: exactly those numerant_convert converts. Returns
 * NUMERANT_CONVERTED with `value` filled, or NUMERANT_REFUSED (the checks
 * of numerant_convert, with any valid output base) with `value` untouched
 * and the reason in `verdict` (may be NULL). */
NUMERANT_API int numerant_read_number(int input_base, const char* text, size_t length,
                                      numerant_number_value* value, numerant_verdict* verdict);

/* A part value's 80-bit format decoded, and the exact decimal value of
 * its double: what a picture of the arithmetic shows, so that no binding
 * decodes the format again. */
typedef struct numerant_part_fields {
  int negative;                 /* the sign bit */
  unsigned int biased_exponent; /* the 15 exponent bits, biased by 16383 */
  /* The power of two of the significand's top bit: the biased exponent
   * less 16383 (for zero and the denormals, 1 less 16383). */
  int exponent;
  uint64_t significand; /* the 64 bits, the top one explicit */
  int zero;             /* every bit of the exponent and the significand 0 */
} numerant_part_fields;

/* Room for the longest exact decimal of a double and its zero: a sign,
 * "0." and the 1,074 digits of the smallest subnormal's fraction. */
#define NUMERANT_DECIMAL_CAPACITY 1080

/* Decodes `part` into `fields` (may be NULL) and writes the exact decimal
 * value of its double into `decimal` (room for `capacity` bytes;
 * NUMERANT_DECIMAL_CAPACITY always suffices; with less it is cut there,
 * still zero-terminated): every digit, no exponent, no trailing zero after
 * the point, "-0" for negative zero, "inf", "-inf" and "nan" for those.
 * Returns the whole decimal's length, the zero not counted. */
NUMERANT_API size_t numerant_decode_part(const numerant_part_value* part,
                                         numerant_part_fields* fields, char* decimal,
                                         size_t capacity);

/* The library's version, "MAJOR.MINOR.PATCH". */
NUMERANT_API const char* numerant_version(void);

/* The arithmetic this build of the library computes with: "x87" (the CPU's
 * own 80-bit unit) or "software" (its exact emulation, where long double is
 * not the x87's or the build asked for it). The digits are the same. */
NUMERANT_API const char* numerant_arithmetic(void);

#ifdef __cplusplus
}
#endif

#endif /* NUMERANT_CONVERT_H */
