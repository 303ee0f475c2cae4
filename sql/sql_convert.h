/* What the SQLite and PostgreSQL extensions share: one conversion with the
 * bases as the database's 64-bit integers, and a refusal on one line, as
 * the error that numerant_convert raises.
 *
 * A base is taken as the integer it is: any value outside 2..36 (2^32 + 10
 * and 2^16 + 10 among them) is refused, never narrowed to an int first. */
#ifndef NUMERANT_SQL_CONVERT_H
#define NUMERANT_SQL_CONVERT_H

#include <numerant/convert.h>
#include <stddef.h>
#include <stdint.h>

/* Room for any refusal's line and its terminating zero: the call's name
 * (at most 40 bytes), the number's first NUMERANT_SQL_SHOWN_BYTES bytes
 * (four characters each at most) and its length, both bases (20 characters
 * each at most), and the program's words (numerant_messages_line's). */
#define NUMERANT_SQL_SHOWN_BYTES 40
#define NUMERANT_SQL_MESSAGE_CAPACITY (320 + NUMERANT_MESSAGES_LINE_CAPACITY)

/* numerant_convert over a base of any 64-bit value: its status, the digits
 * and their zero in `result` (NUMERANT_RESULT_CAPACITY bytes), `verdict`. */
int numerant_sql_convert(const char* text, size_t length, int64_t input_base, int64_t output_base,
                         char* result, numerant_verdict* verdict);

/* The line that says why a number was refused, zero-terminated in
 * `message` (NUMERANT_SQL_MESSAGE_CAPACITY bytes), and its length:
 *
 *   numerant_convert('12A', 10, 2): Digits in Input number must be between
 *   zero and (Input base - 1). Invalid digit(s).
 *
 * The number as an SQL literal: a quote doubled, each byte outside
 * printable ASCII as \xHH, cut after its first NUMERANT_SQL_SHOWN_BYTES
 * bytes with "..." and its length in bytes. Then the program's messages,
 * each with its line ends taken off, one space between them, a message
 * that the next repeats once with how many times it stands: "There are too
 * many radix points in this input value. (4 times)". */
size_t numerant_sql_refusal(const char* function, const char* text, size_t length,
                            int64_t input_base, int64_t output_base,
                            const numerant_verdict* verdict, char* message);

#endif
