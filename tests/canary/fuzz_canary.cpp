// A planted fault that the fuzz build must find and report: an input that
// begins with "NUM" reads past the end of a heap block. Coverage-guided
// fuzzing finds it in moments; without the instrumentation it is not found,
// and without AddressSanitizer it is not reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 3 && data[0] == 'N' && data[1] == 'U' && data[2] == 'M') {
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, data, size);
    volatile char past_the_end = copy[size];
    (void)past_the_end;
    std::free(copy);
  }
  return 0;
}
