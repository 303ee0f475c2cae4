// A planted fault that AddressSanitizer must report: a read one past the
// end of a heap block. Run as a test that passes only on the report.
#include <cstdio>
#include <cstdlib>

int main(int argc, char**) {
  int* volatile block = static_cast<int*>(std::malloc(4 * sizeof(int)));
  for (int i = 0; i < 4; ++i) block[i] = i;
  const int past_the_end = block[3 + argc];  // argc is 1: index 4
  std::printf("read %d without a report\n", past_the_end);
  std::free(block);
  return 0;
}
