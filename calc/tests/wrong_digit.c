/* A planted fault, for the canary: the add-in's numerant_convert (linked
 * with --wrap) with the last digit of every result longer than 60
 * characters changed. The comparison with the program must report it. */
#include <numerant/convert.h>

int __real_numerant_convert(int input_base, int output_base, const char* text, size_t length,
                            char* result, size_t capacity, numerant_verdict* verdict);

int __wrap_numerant_convert(int input_base, int output_base, const char* text, size_t length,
                            char* result, size_t capacity, numerant_verdict* verdict) {
  const int status =
      __real_numerant_convert(input_base, output_base, text, length, result, capacity, verdict);
  if (status == NUMERANT_CONVERTED && verdict->result_length > 60) {
    char* last = &result[verdict->result_length - 1];
    *last = *last == '1' ? '0' : '1';
  }
  return status;
}
