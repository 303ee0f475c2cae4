/* numerant's functions for SQLite, as a loadable extension:
 *
 *   .load ./numerant                         (the sqlite3 shell)
 *   connection.load_extension("./numerant")  (Python's sqlite3)
 *   SELECT numerant_convert('14.5', 10, 2);  -- 1110.1
 *
 * numerant_convert(number, input_base, output_base) gives the digits, or
 * raises an error whose message is the refusal's line (sql/sql_convert.h);
 * numerant_try_convert gives NULL for a refused number. NULL in any
 * argument gives NULL.
 *
 * SQLite's values carry their own types, so each argument says what it
 * takes. A number is the bytes of a TEXT or a BLOB, as they are (a zero
 * byte or a byte of invalid UTF-8 is no digit, and so refused), or an
 * INTEGER or REAL as SQLite writes it in text (CAST(x AS TEXT)). A base is
 * an INTEGER, taken with its whole 64-bit value (refused outside 2..36:
 * 4294967306 is no 10), or a REAL that holds a 64-bit integer (16.0 is
 * 16); a base given as TEXT, as a BLOB or as any other REAL is an error in
 * both functions, for it is no integer: CAST it first.
 *
 * Both functions are deterministic and innocuous, so indexes on their
 * results and views under PRAGMA trusted_schema=OFF may use them. A call
 * allocates nothing of its own: the digits are computed on the stack and
 * copied into the result SQLite keeps. */
#include <math.h>
#include <sqlite3ext.h>

#include "sql/sql_convert.h"
SQLITE_EXTENSION_INIT1

#if defined(_WIN32)
#define NUMERANT_SQLITE_ENTRY __declspec(dllexport)
#else
#define NUMERANT_SQLITE_ENTRY __attribute__((visibility("default")))
#endif

/* What each function does with a refused number. */
typedef enum { REFUSAL_RAISES, REFUSAL_IS_NULL } refusal_answer;

/* A base argument as a 64-bit integer; 0 with an error raised where it is
 * none. */
static int read_base(sqlite3_context* context, sqlite3_value* value, const char* function,
                     const char* name, int64_t* base) {
  const char* kind = "a blob";
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: *base = sqlite3_value_int64(value); return 1;
    case SQLITE_FLOAT: {
      /* A whole number the 64-bit integers hold: from -2^63 to below 2^63. */
      const double real = sqlite3_value_double(value);
      if (real == floor(real) && real >= -9223372036854775808.0 && real < 9223372036854775808.0) {
        *base = (int64_t)real;
        return 1;
      }
      kind = "a real that is no 64-bit integer";
      break;
    }
    case SQLITE_TEXT: kind = "text"; break;
    default: break;
  }
  char message[128];
  sqlite3_snprintf((int)sizeof message, message, "%s: %s must be an integer, not %s", function,
                   name, kind);
  sqlite3_result_error(context, message, -1);
  return 0;
}

static void convert(sqlite3_context* context, sqlite3_value** arguments, const char* function,
                    refusal_answer answer) {
  for (int i = 0; i < 3; ++i) {
    if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
      sqlite3_result_null(context);
      return;
    }
  }
  int64_t input_base, output_base;
  if (!read_base(context, arguments[1], function, "input_base", &input_base) ||
      !read_base(context, arguments[2], function, "output_base", &output_base)) {
    return;
  }
  /* A blob's bytes as they are; anything else as its text in UTF-8 (the
   * pointer first, then the length, as SQLite asks). */
  const char* text;
  if (sqlite3_value_type(arguments[0]) == SQLITE_BLOB) {
    text = (const char*)sqlite3_value_blob(arguments[0]);
  } else {
    text = (const char*)sqlite3_value_text(arguments[0]);
  }
  const size_t length = (size_t)sqlite3_value_bytes(arguments[0]);
  if (text == NULL && length > 0) {
    sqlite3_result_error_nomem(context);
    return;
  }
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  if (numerant_sql_convert(text, length, input_base, output_base, digits, &verdict) ==
      NUMERANT_CONVERTED) {
    sqlite3_result_text(context, digits, (int)verdict.result_length, SQLITE_TRANSIENT);
  } else if (answer == REFUSAL_IS_NULL) {
    sqlite3_result_null(context);
  } else {
    char message[NUMERANT_SQL_MESSAGE_CAPACITY];
    const size_t message_length =
        numerant_sql_refusal(text, length, input_base, output_base, &verdict, message);
    sqlite3_result_error(context, message, (int)message_length);
  }
}

static void numerant_convert_function(sqlite3_context* context, int count,
                                      sqlite3_value** arguments) {
  (void)count;
  convert(context, arguments, "numerant_convert", REFUSAL_RAISES);
}

static void numerant_try_convert_function(sqlite3_context* context, int count,
                                          sqlite3_value** arguments) {
  (void)count;
  convert(context, arguments, "numerant_try_convert", REFUSAL_IS_NULL);
}

/* The entry point SQLite looks for in a file named numerant.so (or
 * numerant.dll, numerant.dylib, libnumerant.so). */
NUMERANT_SQLITE_ENTRY int sqlite3_numerant_init(sqlite3* database, char** error,
                                                const sqlite3_api_routines* api) {
  (void)error;
  SQLITE_EXTENSION_INIT2(api);
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int status = sqlite3_create_function(database, "numerant_convert", 3, flags, NULL,
                                       numerant_convert_function, NULL, NULL);
  if (status == SQLITE_OK) {
    status = sqlite3_create_function(database, "numerant_try_convert", 3, flags, NULL,
                                     numerant_try_convert_function, NULL, NULL);
  }
  return status;
}
