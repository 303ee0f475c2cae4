/* numerant's functions for PostgreSQL (CREATE EXTENSION numerant; the SQL
 * side is numerant--VERSION.sql):
 *
 *   numerant_convert(number text, input_base bigint, output_base bigint)
 *   numerant_try_convert(number text, input_base bigint, output_base bigint)
 *
 * The digits, or for a refused number an error (numerant_convert) or NULL
 * (numerant_try_convert). The error's message is the refusal's line
 * (sql/sql_convert.h), its SQLSTATE of class 22: 22023 for a base outside
 * 2..36, 22P02 for a number that is malformed (a character that is no
 * digit, too many radix points), 22001 for one longer than 81 characters.
 * The bases are bigint, so that every integer type is taken as the value
 * it is: a bigint of 4294967306 is a refused base, not 10.
 *
 * Both are IMMUTABLE STRICT PARALLEL SAFE. A call allocates only the text
 * it returns (and the number's own bytes when PostgreSQL keeps them
 * compressed or out of line, freed again before the call returns). */
/* The server's own header first, as every extension begins. */
#include <postgres.h>
/* Then what this file uses of it. */
#include <fmgr.h>
#include <utils/builtins.h>

#include "sql/sql_convert.h"

PG_MODULE_MAGIC;

static int refusal_sqlstate(int refusal) {
  switch (refusal) {
    case NUMERANT_REFUSAL_INPUT_BASE:
    case NUMERANT_REFUSAL_OUTPUT_BASE: return ERRCODE_INVALID_PARAMETER_VALUE;
    case NUMERANT_REFUSAL_LENGTH: return ERRCODE_STRING_DATA_RIGHT_TRUNCATION;
    default: return ERRCODE_INVALID_TEXT_REPRESENTATION;
  }
}

/* The digits of argument 0 from base argument 1 to base argument 2 as a
 * text, or NULL (`refused`) for a refused number where `raise` is 0. */
static text* convert(FunctionCallInfo fcinfo, int raise, int* refused) {
  text* number = PG_GETARG_TEXT_PP(0);
  const int64 input_base = PG_GETARG_INT64(1);
  const int64 output_base = PG_GETARG_INT64(2);
  const char* bytes = VARDATA_ANY(number);
  const size_t length = VARSIZE_ANY_EXHDR(number);
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  const int status = numerant_sql_convert(bytes, length, input_base, output_base, digits, &verdict);
  if (status != NUMERANT_CONVERTED && raise) {
    char message[NUMERANT_SQL_MESSAGE_CAPACITY];
    numerant_sql_refusal(bytes, length, input_base, output_base, &verdict, message);
    ereport(ERROR, (errcode(refusal_sqlstate(verdict.refusal)), errmsg("%s", message)));
  }
  PG_FREE_IF_COPY(number, 0);
  *refused = status != NUMERANT_CONVERTED;
  return *refused ? NULL : cstring_to_text_with_len(digits, (int)verdict.result_length);
}

PG_FUNCTION_INFO_V1(numerant_pg_convert);
Datum numerant_pg_convert(PG_FUNCTION_ARGS) {
  int refused;
  PG_RETURN_TEXT_P(convert(fcinfo, 1, &refused));
}

PG_FUNCTION_INFO_V1(numerant_pg_try_convert);
Datum numerant_pg_try_convert(PG_FUNCTION_ARGS) {
  int refused;
  text* digits = convert(fcinfo, 0, &refused);
  if (refused) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(digits);
}
