/* numerant_convert in a plain C loop: the native engine's cost a call, to
   hold the bindings' calls against (bench/bindings.py runs them side by
   side). Prints the median of 7 repetitions, in nanoseconds a call, each
   repetition about 0.2 s after a warm-up.
     convert_loop INPUT_BASE OUTPUT_BASE NUMBER */
#include <numerant/convert.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { REPETITIONS = 7 };

static double seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* Nanoseconds a call over `calls` calls; the result's length summed, so
   that no call can be left out. */
static double nanoseconds_per_call(int input_base, int output_base, const char* text, long calls) {
  char result[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  size_t sink = 0;
  const size_t length = strlen(text);
  const double start = seconds();
  for (long i = 0; i < calls; ++i) {
    if (numerant_convert(input_base, output_base, text, length, result, sizeof result, &verdict) ==
        NUMERANT_CONVERTED) {
      sink += verdict.result_length;
    }
  }
  const double elapsed = seconds() - start;
  if (sink == 0) {
    fprintf(stderr, "convert_loop: %s is not converted\n", text);
    exit(2);
  }
  return elapsed * 1e9 / (double)calls;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: convert_loop INPUT_BASE OUTPUT_BASE NUMBER\n");
    return 2;
  }
  const int input_base = atoi(argv[1]);
  const int output_base = atoi(argv[2]);
  const double warm = nanoseconds_per_call(input_base, output_base, argv[3], 20000);
  long calls = (long)(2e8 / warm);
  if (calls < 1000) calls = 1000;
  double times[REPETITIONS];
  for (int r = 0; r < REPETITIONS; ++r) {
    times[r] = nanoseconds_per_call(input_base, output_base, argv[3], calls);
  }
  qsort(times, REPETITIONS, sizeof times[0], by_value);
  printf("%.1f\n", times[REPETITIONS / 2]);
  return 0;
}
