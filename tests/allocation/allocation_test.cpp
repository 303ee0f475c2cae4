// Proof that a run allocates nothing: this program replaces malloc and its
// kin (and so operator new, which calls malloc) with counting versions, and
// counts every call made from the start of the entry point to its end,
// over runs of 1 and of 10,000 numbers, the help, refusals and the longest
// results, with the real output streams.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "cli/front_end.hpp"
#include "cli/process_streams.hpp"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
bool counting = false;
std::size_t allocations = 0;
void count() {
  if (counting) ++allocations;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count_, std::size_t size) {
  count();
  return __libc_calloc(count_, size);
}
void* realloc(void* pointer, std::size_t size) {
  count();
  return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** pointer, std::size_t alignment, std::size_t size) {
  count();
  *pointer = __libc_memalign(alignment, size);
  return *pointer == nullptr ? 12 : 0;
}
void free(void* pointer) {
  __libc_free(pointer);
}
}

namespace {

// One run with both streams sent to /dev/null; the number of allocations
// made inside it.
std::size_t allocations_in_run(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const int null = ::open("/dev/null", O_WRONLY);
  const int saved_out = ::dup(1);
  const int saved_err = ::dup(2);
  ::dup2(null, 1);
  ::dup2(null, 2);
  allocations = 0;
  counting = true;
  numerant::cli::ProcessStreams streams;
  numerant::cli::run(static_cast<int>(arguments.size()), argv.data(), streams);
  counting = false;
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(saved_out);
  ::close(saved_err);
  ::close(null);
  return allocations;
}

}  // namespace

int main() {
  std::vector<std::string> many{"numerant", "10", "3"};
  for (int i = 0; i < 10000; ++i) {
    many.push_back(std::to_string(i) + "." + std::to_string(i % 97));
  }
  const std::vector<std::vector<std::string>> runs{
      {"numerant", "10", "2", "14.5"},
      many,
      {"numerant"},
      {"numerant", "10", "2", "7", "FF", "1.2.3.4", std::string(100, '1'), "3"},
      {"numerant", "1", "0", "5"},
      {"numerant", "36", "2", std::string(81, 'Z'), "-" + std::string(80, 'z')},
  };
  // Make sure the counting itself works: both kinds of allocation are seen
  // (through a volatile pointer, so that the compiler cannot drop them).
  counting = true;
  allocations = 0;
  void* volatile block = std::malloc(16);
  std::free(block);
  void* volatile object = ::operator new(16);
  ::operator delete(object);
  counting = false;
  if (allocations != 2) {
    std::printf("the allocation counter does not count (%zu)\n", allocations);
    return 1;
  }
  int failures = 0;
  for (const auto& arguments : runs) {
    const std::size_t made = allocations_in_run(arguments);
    std::printf("%zu arguments: %zu allocations\n", arguments.size(), made);
    if (made != 0) ++failures;
  }
  std::printf("%d passed, %d failed\n", static_cast<int>(runs.size()) - failures, failures);
  return failures == 0 ? 0 : 1;
}
