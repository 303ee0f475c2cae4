// Planted faults that UndefinedBehaviorSanitizer must report: a signed
// overflow, or (with any argument) a double out of range for an integer.
// Run as tests that pass only on the report.
#include <climits>
#include <cstdio>

int main(int argc, char** argv) {
  volatile int large = INT_MAX - 1;
  if (argc > 1) {
    volatile double huge = 1e300;
    const long long converted = static_cast<long long>(huge + argv[1][0]);
    std::printf("converted %lld without a report\n", converted);
    return 0;
  }
  const int overflowed = large + argc + 1;  // argc is 1: INT_MAX + 1
  std::printf("added to %d without a report\n", overflowed);
  return 0;
}
