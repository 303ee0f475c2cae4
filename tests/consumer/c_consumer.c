/* A C program of someone else's: converts its one argument from base 10
 * to base 2 with the installed library's C interface, and shows a refusal
 * on standard output in the program's own words. */
#include <numerant/convert.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  size_t i;
  if (argc != 2) return 2;
  if (numerant_convert(10, 2, argv[1], strlen(argv[1]), digits, sizeof digits, &verdict) ==
      NUMERANT_CONVERTED) {
    printf("%s\n", digits);
    return 0;
  }
  printf("refused:");
  for (i = 0; i < numerant_message_count(&verdict); ++i) {
    printf(" %s", numerant_message_text(&verdict, i));
  }
  return 1;
}
