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

/* A message without the line ends the program writes around it. */
static void add_message(line* out, const char* message) {
  size_t length = strlen(message);
  while (length > 0 && message[0] == '\n') ++message, --length;
  while (length > 0 && message[length - 1] == '\n') --length;
  add_bytes(out, message, length);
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
  add(&out, "):");
  const size_t count = numerant_message_count(verdict);
  for (size_t i = 0; i < count;) {
    const char* sentence = numerant_message_text(verdict, i);
    size_t repeats = 1;
    /* The same words, whatever line ends stand around them. */
    char own_text[NUMERANT_SQL_MESSAGE_CAPACITY];
    char next_text[NUMERANT_SQL_MESSAGE_CAPACITY];
    line own = {own_text, 0};
    add_message(&own, sentence);
    for (; i + repeats < count; ++repeats) {
      line next = {next_text, 0};
      add_message(&next, numerant_message_text(verdict, i + repeats));
      if (strcmp(next.text, own.text) != 0) break;
    }
    add(&out, " ");
    add(&out, own.text);
    if (repeats > 1) {
      add(&out, " (");
      add_number(&out, "%" PRIu64, (uint64_t)repeats);
      add(&out, " times)");
    }
    i += repeats;
  }
  return out.length;
}
