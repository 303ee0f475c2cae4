#include "sql/sql_convert.h"

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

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

/* A line being written into a fixed buffer: what does not fit is dropped,
 * and the line stays zero-terminated. */
typedef struct line {
  char* text;
  size_t length;
} line;

static void add_bytes(line* out, const char* bytes, size_t count) {
  const size_t room = NUMERANT_SQL_MESSAGE_CAPACITY - 1 - out->length;
  if (count > room) count = room;
  memcpy(out->text + out->length, bytes, count);
  out->length += count;
  out->text[out->length] = '\0';
}

static void add(line* out, const char* text) {
  add_bytes(out, text, strlen(text));
}

static void add_number(line* out, const char* format, uint64_t value) {
  char digits[32];
  snprintf(digits, sizeof digits, format, value);
  add(out, digits);
}

static void add_base(line* out, int64_t base) {
  char digits[32];
  snprintf(digits, sizeof digits, "%" PRId64, base);
  add(out, digits);
}

/* The number as an SQL literal, safe in any encoding and on any terminal. */
static void add_literal(line* out, const char* text, size_t length) {
  const size_t shown = length > NUMERANT_SQL_SHOWN_BYTES ? NUMERANT_SQL_SHOWN_BYTES : length;
  add(out, "'");
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char byte = (unsigned char)text[i];
    if (byte == '\'') {
      add(out, "''");
    } else if (byte >= 0x20 && byte < 0x7f) {
      add_bytes(out, &text[i], 1);
    } else {
      add_number(out, "\\x%02" PRIX64, byte);
    }
  }
  if (shown < length) {
    add(out, "...' (");
    add_number(out, "%" PRIu64, (uint64_t)length);
    add(out, " bytes)");
  } else {
    add(out, "'");
  }
}

size_t numerant_sql_refusal(const char* function, const char* text, size_t length,
                            int64_t input_base, int64_t output_base,
                            const numerant_verdict* verdict, char* message) {
  line out = {message, 0};
  message[0] = '\0';
  add(&out, function);
  add(&out, "(");
  add_literal(&out, text, length);
  add(&out, ", ");
  add_base(&out, input_base);
  add(&out, ", ");
  add_base(&out, output_base);
  add(&out, "): ");
  char words[NUMERANT_MESSAGES_LINE_CAPACITY];
  numerant_messages_line(verdict, words, sizeof words);
  add(&out, words);
  return out.length;
}
