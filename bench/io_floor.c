/* The I/O floor: receives the same arguments as numerant and writes the
   same bytes (read, precomputed, from the file FLOOR_OUTPUT names) in the
   same 512-byte blocks, converting nothing. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static char output[1 << 24];

int main(void) {
  const char* path = getenv("FLOOR_OUTPUT");
  int fd = path ? open(path, O_RDONLY) : -1;
  if (fd < 0) return 2;
  ssize_t size = 0;
  for (ssize_t got; (got = read(fd, output + size, sizeof output - (size_t)size)) > 0;) size += got;
  for (ssize_t at = 0; at < size; at += 512) {
    const size_t block = (size_t)(size - at < 512 ? size - at : 512);
    if (write(1, output + at, block) < 0) return 1;
  }
  return 0;
}
