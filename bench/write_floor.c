/* The write floor: receives the same arguments as numerant and writes as
   many bytes as it does (FLOOR_BYTES, a count) in the same 512-byte blocks,
   each from one static block: it reads nothing and converts nothing. */
#include <stdlib.h>
#include <unistd.h>

static const char block[512];

int main(void) {
  const char* count = getenv("FLOOR_BYTES");
  if (count == NULL) return 2;
  for (long left = atol(count); left > 0; left -= 512) {
    if (write(1, block, (size_t)(left < 512 ? left : 512)) < 0) return 1;
  }
  return 0;
}
