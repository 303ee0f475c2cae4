/* A planted fault, for the canaries: numerant_sql_convert as the modules
 * have it (built as numerant_sql_convert_sound), but with the last digit
 * of every result longer than 60 characters changed. The database tests
 * run against modules built with it must report the difference. */
#include "sql/sql_convert.h"

int numerant_sql_convert_sound(const char* text, size_t length, int64_t input_base,
                               int64_t output_base, char* result, numerant_verdict* verdict);

int numerant_sql_convert(const char* text, size_t length, int64_t input_base, int64_t output_base,
                         char* result, numerant_verdict* verdict) {
  const int status =
      numerant_sql_convert_sound(text, length, input_base, output_base, result, verdict);
  if (status == NUMERANT_CONVERTED && verdict->result_length > 60) {
    char* last = &result[verdict->result_length - 1];
    *last = *last == '1' ? '0' : '1';
  }
  return status;
}
