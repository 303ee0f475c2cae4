/* The numerant program as a function, for C and every language that calls
 * C: the same front end as the numerant commands, over the caller's
 * buffers instead of the process's streams.
 *
 *   const char* arguments[] = {"numerant", "10", "2", "14.5", "FF"};
 *   size_t output_size, error_size;
 *   numerant_run_capacity(5, arguments, &output_size, &error_size);
 *   (allocate output_size and error_size bytes)
 *   int status = numerant_run(5, arguments, output, output_size, &output_length,
 *                             error, error_size, &error_length);
 *
 * gives in `output` the bytes the program writes on standard output
 * ("(10) : 14.5 -> (2) : 1110.1\n(10) : FF -> ?\n"), in `error` those of
 * standard error, and its exit status (1: the count of numbers converted,
 * modulo 256). Nothing here allocates, writes to a stream or keeps state,
 * and a run leaves the caller's floating-point environment as
 * numerant_convert does (numerant/convert.h).
 */
#ifndef NUMERANT_RUN_H
#define NUMERANT_RUN_H

#include <numerant/convert.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How many bytes numerant_run writes on each stream for these arguments:
 * exactly, for the run is made once over streams that count the bytes and
 * keep none, so a caller's buffers are the size of what it gets (it costs
 * the run's time a second time). A count that a size_t cannot hold
 * (arguments of hundreds of megabytes where size_t has 32 bits) is given as
 * SIZE_MAX, never wrapped: no buffer that large can be had, so the caller's
 * allocation fails rather than the output being cut short. */
NUMERANT_API void numerant_run_capacity(int argument_count, const char* const* arguments,
                                        size_t* output_capacity, size_t* error_capacity);

/* Runs the program on `arguments` (argument_count zero-terminated texts,
 * the first the program's name or path, which the help text shows from its
 * last `/` or `\` on). Writes what the program writes on standard output
 * into `output` and on standard error into `error`, their lengths into
 * `output_length` and `error_length` (no zero byte is added), and returns
 * the exit status. With capacities from numerant_run_capacity every byte
 * fits; with less, output stops where it is full, as a full disk would
 * stop the program, and nothing is written past either buffer. */
NUMERANT_API int numerant_run(int argument_count, const char* const* arguments, char* output,
                              size_t output_capacity, size_t* output_length, char* error,
                              size_t error_capacity, size_t* error_length);

/* A base argument as the program reads it: white space skipped, one
 * optional sign, then the decimal digits up to the first other character
 * (none: 0), and the low 16 bits of that value as a signed number, so
 * "65546" is 10, "1e1" is 1 and "-65534" is 2. What is not a base from 2
 * to 36 the conversion then refuses. `text` is zero-terminated. */
NUMERANT_API int numerant_read_base(const char* text);

/* Everything the program shows of one number, for a surface that shows
 * numbers one at a time (a page, as they are typed): what a run of
 * `numerant INPUT_BASE OUTPUT_BASE TEXT` says of it, as values, so that no
 * surface reads the program's text for them. */
typedef struct numerant_report {
  int status;               /* NUMERANT_CONVERTED or NUMERANT_REFUSED */
  numerant_verdict verdict; /* what numerant_convert says of the number */
  int input_base;           /* the bases as the program read them */
  int output_base;
  /* The report line's length, its line feed not counted:
   * "(10) : 14.5 -> (2) : 1110.1", or "(10) : 12A -> ?". */
  size_t line_length;
  /* Where in the line the number starts, as typed ("(10) : " before it),
   * and its arrow with what follows it after it. */
  size_t number_start;
  /* CONVERTED: where in the line the digits start, and how many there are
   * (they end the line). */
  size_t digits_start;
  size_t digits_length;
  /* The messages' line's length (numerant_messages_line's; 0 for a
   * number converted). */
  size_t messages_length;
} numerant_report;

/* A line buffer of the text's length plus this many bytes always holds the
 * report line and its zero. */
#define NUMERANT_REPORT_LINE_ROOM 520

/* Converts `text` (`length` bytes; NULL only with length 0; a zero byte
 * among them is no digit) with the bases read from `input_base` and
 * `output_base` as the program reads its arguments (numerant_read_base;
 * NULL reads as 0), and writes its report line into `line` (room for
 * `line_capacity` bytes) and its messages on one line into `messages`
 * (room for `messages_capacity` bytes; NUMERANT_MESSAGES_LINE_CAPACITY
 * always suffices): each zero-terminated, cut where the room ends (either
 * may be NULL). Fills `report` (may be NULL) and returns its status. */
NUMERANT_API int numerant_report_number(const char* input_base, const char* output_base,
                                        const char* text, size_t length, char* line,
                                        size_t line_capacity, char* messages,
                                        size_t messages_capacity, numerant_report* report);

#ifdef __cplusplus
}
#endif

#endif /* NUMERANT_RUN_H */
