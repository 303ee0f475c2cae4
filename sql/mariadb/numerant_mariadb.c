/* numerant's functions for MariaDB, as user-defined functions beside CONV
 * (CREATE FUNCTION numerant_convert RETURNS STRING SONAME
 * 'numerant_mariadb.so', and the same for numerant_try_convert):
 *
 *   SELECT numerant_convert('14.5', 10, 2);            -> 1110.1
 *   SELECT numerant_try_convert('12A', 10, 2);         -> NULL, and a warning
 *
 * The number is taken as text, its bytes as they are (a byte outside the
 * alphabet, UTF-8's among them, is no digit): an integer, a decimal or a
 * real argument as the server writes it as text. A base is an integer
 * taken as it is: any value outside 2..36 is refused (4294967306 is never
 * 10), and so is a base that is no whole number (10.7 is never rounded to
 * 11, '10abc' never read as 10). NULL in any argument gives NULL. The
 * digits are ASCII, returned as a binary string (CONVERT(... USING
 * utf8mb4) makes text of them).
 *
 * A refusal: numerant_convert ends the statement with an error carrying
 * the engine's sentence, numerant_try_convert gives NULL with the sentence
 * as a note (SHOW WARNINGS shows it; a warning would end an INSERT or
 * UPDATE under a strict sql_mode, the default). The UDF interface has no per-row message, so the
 * words go through the server's my_printf_error, which mariadbd exports; where a server had none, a
 * refusal would still be an error (or NULL), without its words.
 *
 * The engine's own C entry numerant_convert has the SQL function's name:
 * this module is built with the engine's renamed (numerant_engine_convert,
 * by sql/CMakeLists.txt), and exports the functions below alone. */
#include "sql/sql_convert.h"
#undef numerant_convert

#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The UDF interface (UDF_INIT, UDF_ARGS), from the server's own headers:
 * the client library's differ (its UDF_INIT's max_length is an int). */
#include <mysql.h>

/* The server's own error reporting, which mariadbd exports (weak: a server
 * without it still loads the module). */
extern void my_printf_error(unsigned int code, const char* format, unsigned long flags, ...)
    __attribute__((weak));
enum {
  MESSAGE_SIZE = 512, /* the init entries' message room (MYSQL_ERRMSG_SIZE) */
  BAD_DATA = 1918,    /* ER_BAD_DATA, SQLSTATE 22007 */
  /* ME_NOTE: a note, not a warning, which a strict sql_mode would make an
   * error in an INSERT or UPDATE, ending the statement the try form is
   * there to let go on. */
  AS_NOTE = 1024
};

/* Each call's own room: the digits, and a refusal's sentence. */
typedef struct room {
  char digits[NUMERANT_RESULT_CAPACITY];
  char message[NUMERANT_SQL_MESSAGE_CAPACITY];
} room;

static my_bool init(UDF_INIT* initid, UDF_ARGS* args, char* message, const char* function) {
  if (args->arg_count != 3) {
    snprintf(message, MESSAGE_SIZE, "%s(number, input_base, output_base) takes 3 arguments",
             function);
    return 1;
  }
  /* The number as text, whatever its type: the server converts it. */
  args->arg_type[0] = STRING_RESULT;
  room* own = (room*)malloc(sizeof(room));
  if (own == NULL) {
    snprintf(message, MESSAGE_SIZE, "%s: out of memory", function);
    return 1;
  }
  initid->ptr = (char*)own;
  initid->maybe_null = 1;
  initid->max_length = NUMERANT_MAX_RESULT_LENGTH;
  initid->const_item = 0;
  return 0;
}

/* A base as the integer it is; 0 (refused, as every base outside 2..36
 * is) for a value that is no whole number. */
static int64_t whole_text(const char* text, unsigned long length) {
  unsigned long i = 0;
  const int negative = length > 0 && text[0] == '-';
  if (length > 0 && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == length) return 0;
  int64_t value = 0;
  for (; i < length && isdigit((unsigned char)text[i]); ++i) {
    /* Past 2^62 it is no base whatever follows. */
    if (value > ((int64_t)1 << 62) / 10) return 0;
    value = value * 10 + (text[i] - '0');
  }
  /* A decimal's zeros after its point (10.0), and nothing else. */
  if (i < length && text[i] == '.') {
    for (++i; i < length && text[i] == '0'; ++i) {
    }
  }
  if (i != length) return 0;
  return negative ? -value : value;
}

static int64_t base_of(UDF_ARGS* args, unsigned int i) {
  switch (args->arg_type[i]) {
    case INT_RESULT: return *(long long*)args->args[i];
    case REAL_RESULT: {
      const double real = *(double*)args->args[i];
      return real >= -4611686018427387904.0 && real <= 4611686018427387904.0 &&
                     real == (double)(int64_t)real
                 ? (int64_t)real
                 : 0;
    }
    default: return whole_text(args->args[i], args->lengths[i]);
  }
}

static char* convert(UDF_INIT* initid, UDF_ARGS* args, unsigned long* length, char* is_null,
                     char* error, int raise) {
  room* own = (room*)initid->ptr;
  for (unsigned int i = 0; i < 3; ++i) {
    if (args->args[i] == NULL) {
      *is_null = 1;
      return NULL;
    }
  }
  const int64_t input_base = base_of(args, 1);
  const int64_t output_base = base_of(args, 2);
  numerant_verdict verdict;
  if (numerant_sql_convert(args->args[0], args->lengths[0], input_base, output_base, own->digits,
                           &verdict) == NUMERANT_CONVERTED) {
    *length = (unsigned long)verdict.result_length;
    return own->digits;
  }
  numerant_sql_refusal(args->args[0], args->lengths[0], input_base, output_base, &verdict,
                       own->message);
  if (my_printf_error != NULL) {
    my_printf_error(BAD_DATA, "%s", raise ? 0UL : (unsigned long)AS_NOTE, own->message);
  }
  *is_null = 1;
  if (raise) *error = 1;
  return NULL;
}

my_bool numerant_convert_init(UDF_INIT* initid, UDF_ARGS* args, char* message) {
  return init(initid, args, message, "numerant_convert");
}
char* numerant_convert(UDF_INIT* initid, UDF_ARGS* args, char* result, unsigned long* length,
                       char* is_null, char* error) {
  (void)result;
  return convert(initid, args, length, is_null, error, 1);
}
void numerant_convert_deinit(UDF_INIT* initid) {
  free(initid->ptr);
}

my_bool numerant_try_convert_init(UDF_INIT* initid, UDF_ARGS* args, char* message) {
  return init(initid, args, message, "numerant_try_convert");
}
char* numerant_try_convert(UDF_INIT* initid, UDF_ARGS* args, char* result, unsigned long* length,
                           char* is_null, char* error) {
  (void)result;
  return convert(initid, args, length, is_null, error, 0);
}
void numerant_try_convert_deinit(UDF_INIT* initid) {
  free(initid->ptr);
}
