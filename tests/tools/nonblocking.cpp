// Runs a program with its standard input and output set non-blocking, as a
// parent that left O_NONBLOCK on a shared terminal or pipe does.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
  execv(argv[1], argv + 1);
  return 127;
}
