/* What the SQLite and PostgreSQL extensions share: one conversion with the
 * bases as the database's 64-bit integers, and a refusal on one line, as
 * the engine's sentence that numerant_convert raises.
 *
 * A base is taken as the integer it is: any value outside 2..36 (2^32 + 10
 * and 2^16 + 10 among them) is refused, never narrowed to an int first. */
#ifndef NUMERANT_SQL_CONVERT_H
#define NUMERANT_SQL_CONVERT_H

#include <numerant/convert.h>
#include <stddef.h>
#include <stdint.h>

/* Room for any refusal's sentence and its terminating zero: the number's
 * first NUMERANT_SHOWN_CHARACTERS bytes (four characters each at most) and
 * its length, both bases (20 characters each at most), the refused byte,
 * and the program's words (numerant_messages_line's). */
#define NUMERANT_SQL_MESSAGE_CAPACITY (320 + NUMERANT_MESSAGES_LINE_CAPACITY)

/* numerant_convert over a base of any 64-bit value: its status, the digits
 * and their zero in `result` (NUMERANT_RESULT_CAPACITY bytes), `verdict`. */
int numerant_sql_convert(const char* text, size_t length, int64_t input_base, int64_t output_base,
                         char* result, numerant_verdict* verdict);

/* The engine's sentence for a refused number, zero-terminated in
 * `message` (NUMERANT_SQL_MESSAGE_CAPACITY bytes), and its length:
 *
 *   cannot convert '12A' from base 10 to base 2: 'A' at index 2: Digits in
 *   Input number must be between zero and (Input base - 1). Invalid digit(s).
 *
 * The number and the refused byte as SQL literals: a quote doubled, each
 * byte outside printable ASCII as \xHH; a number longer than
 * NUMERANT_SHOWN_CHARACTERS bytes by its first ones, then "... (N bytes)";
 * the index in bytes. */
size_t numerant_sql_refusal(const char* text, size_t length, int64_t input_base,
                            int64_t output_base, const numerant_verdict* verdict, char* message);

#endif
