// A place in the program's code, for the code location of a failing statement.
#pragma once

#include <cstdint>

// A place in the program's code: the code location that an error raised there
// shows, a segment in the high half and an offset in the low. A statement of
// the calculator names its own place with At(segment, offset), written at the
// statement, so that moving code changes no report; a place left to Here() is
// made from the file name and the line where the statement is written.
struct CodePlace {
  std::uint32_t location = 0;

  static constexpr CodePlace At(std::uint16_t segment, std::uint16_t offset) {
    return CodePlace{static_cast<std::uint32_t>(segment) << 16 | offset};
  }

  static constexpr CodePlace Here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    // The segment names the source file (a hash of its name), the offset its line.
    const char* name = file;
    for (const char* c = file; *c; ++c) {
      if (*c == '/') name = c + 1;
    }
    std::uint32_t hash = 2166136261u;
    for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return At(static_cast<std::uint16_t>(((hash >> 16) ^ hash) & 0xFFFFu), static_cast<std::uint16_t>(line));
  }
};
