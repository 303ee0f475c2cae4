// A planted fault that valgrind's memcheck must report: a read of memory
// never written, deciding a branch, and a block never freed.
#include <cstdio>
#include <cstdlib>

int main() {
  int* block = static_cast<int*>(std::malloc(8 * sizeof(int)));
  if (block[3] > 0) std::puts("positive");  // never written
  block = nullptr;                          // and lost
  return 0;
}
