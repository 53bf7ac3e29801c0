// The least a C++ program does: write one line.
#include <cstdio>

int main() {
  std::puts("rurovi");
  return 0;
}
