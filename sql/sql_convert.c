#include "sql/sql_convert.h"

#include <inttypes.h>
#include <stdio.h>

/* A base the engine's int can hold, with the same verdict: a value outside
 * 2..36 becomes 0, which is refused as the value itself would be. */
static int engine_base(int64_t base) {
  return base >= NUMERANT_MIN_BASE && base <= NUMERANT_MAX_BASE ? (int)base : 0;
}

int numerant_sql_convert(const char* text, size_t length, int64_t input_base, int64_t output_base,
                         char* result, numerant_verdict* verdict) {
  return numerant_convert(engine_base(input_base), engine_base(output_base), text, length, result,
                          NUMERANT_RESULT_CAPACITY, verdict);
}

/* Bytes written as an SQL literal into `out` (room for 4 bytes each and
 * the quotes and zero): a quote doubled, each byte outside printable ASCII
 * as \xHH, so that it is safe in any encoding and on any terminal. */
static void sql_literal(const char* text, size_t length, char* out) {
  static const char HEX[] = "0123456789ABCDEF";
  *out++ = '\'';
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = (unsigned char)text[i];
    if (byte == '\'') {
      *out++ = '\'';
      *out++ = '\'';
    } else if (byte >= 0x20 && byte < 0x7f) {
      *out++ = (char)byte;
    } else {
      *out++ = '\\';
      *out++ = 'x';
      *out++ = HEX[byte >> 4];
      *out++ = HEX[byte & 0xF];
    }
  }
  *out++ = '\'';
  *out = '\0';
}

size_t numerant_sql_refusal(const char* text, size_t length, int64_t input_base,
                            int64_t output_base, const numerant_verdict* verdict, char* message) {
  const size_t shown = length > NUMERANT_SHOWN_CHARACTERS ? NUMERANT_SHOWN_CHARACTERS : length;
  char number[4 * NUMERANT_SHOWN_CHARACTERS + 3];
  sql_literal(text, shown, number);
  char input[24];
  char output[24];
  snprintf(input, sizeof input, "%" PRId64, input_base);
  snprintf(output, sizeof output, "%" PRId64, output_base);
  char character[4 + 3];
  numerant_refusal_names names = {number, length, shown, "bytes", input, output, NULL, 0};
  if (verdict->refusal == NUMERANT_REFUSAL_DIGIT && verdict->position < length) {
    sql_literal(&text[verdict->position], 1, character);
    names.character = character;
    names.position = verdict->position;
  }
  const size_t whole =
      numerant_refusal_sentence(verdict, &names, message, NUMERANT_SQL_MESSAGE_CAPACITY);
  return whole < NUMERANT_SQL_MESSAGE_CAPACITY ? whole : NUMERANT_SQL_MESSAGE_CAPACITY - 1;
}
