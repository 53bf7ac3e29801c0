// Prints the scripted sessions of the parity tests, for the page's tests:
// `count` sessions from `seed`, one a line, each byte as two hexadecimal digits.
// Usage: session_scripts SEED COUNT
#include "support/session_scripts.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: session_scripts SEED COUNT\n");
    return 2;
  }
  support::ScriptMaker maker(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  const long count = std::strtol(argv[2], nullptr, 10);
  for (long i = 0; i < count; ++i) {
    const std::string script = maker.Session();
    for (const char byte : script) std::printf("%02x", static_cast<unsigned char>(byte));
    std::printf("\n");
  }
  return 0;
}
