/* The floor for the start-up time: a program that does nothing but write
   the bytes it is given (its first argument) to standard output in one
   piece and end. The bench gives it the bytes of vorlinde's first frame. */
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  size_t length = strlen(argv[1]);
  return write(STDOUT_FILENO, argv[1], length) == (ssize_t)length ? 0 : 1;
}
