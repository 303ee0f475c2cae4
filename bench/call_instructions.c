/* numerant_convert called CALLS times on one number, for callgrind to count
   the call alone (each call's instructions, the loop's few left out):
     valgrind --tool=callgrind --toggle-collect=numerant_convert \
       call_instructions INPUT_BASE OUTPUT_BASE NUMBER CALLS
   and the total divided by CALLS. Exits 2 when the number is refused. */
#include <numerant/convert.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: call_instructions INPUT_BASE OUTPUT_BASE NUMBER CALLS\n");
    return 2;
  }
  const int input_base = atoi(argv[1]);
  const int output_base = atoi(argv[2]);
  const long calls = atol(argv[4]);
  const size_t length = strlen(argv[3]);
  char result[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  for (long i = 0; i < calls; ++i) {
    if (numerant_convert(input_base, output_base, argv[3], length, result, sizeof result,
                         &verdict) != NUMERANT_CONVERTED) {
      fprintf(stderr, "call_instructions: %s is not converted\n", argv[3]);
      return 2;
    }
  }
  puts(result);
  return 0;
}
