// A place in the program's code, for the code location of a failing statement.
#pragma once

// A place in the program's code: a file and a line, taken where a statement
// is written (a default argument of Here() gives the caller's place).
struct CodePlace {
  const char* file = "";
  unsigned line = 0;
  static constexpr CodePlace Here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return CodePlace{file, line};
  }
};
