/* Writes SIZE bytes to a new file beside NAME, syncs it, renames it to NAME and syncs the
   folder: the durable replacement of an output file alone, without compiling anything. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  size_t size = (size_t)strtoul(argv[2], NULL, 10);
  char temp[4096];
  snprintf(temp, sizeof temp, "%s.tmp", argv[1]);
  int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 1;
  char block[4096];
  memset(block, 0x55, sizeof block);
  for (size_t left = size; left > 0;) {
    size_t n = left < sizeof block ? left : sizeof block;
    if (write(fd, block, n) != (ssize_t)n) return 1;
    left -= n;
  }
  if (fsync(fd) != 0 || close(fd) != 0 || rename(temp, argv[1]) != 0) return 1;
  int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}
