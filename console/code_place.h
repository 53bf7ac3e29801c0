// A place in the program's code, for the code location of a failing statement.
#pragma once

#include <cstdint>

// A segment of the program's code, the first half of a code location. Each
// source file whose statements name their places declares its own segment
// once, at the top, and no two files share one (tests/code_segments_test.sh
// checks both), so that a location names one statement of one file.
struct CodeSegment {
  std::uint16_t number;
};

// A place in the program's code: the code location that an error raised there
// shows, a segment in the high half and an offset in the low. Every statement
// names its own place, At(segment, offset), written at the statement, so that
// moving code or comments changes no report.
struct CodePlace {
  std::uint32_t location = 0;

  static constexpr CodePlace At(CodeSegment segment, std::uint16_t offset) {
    return CodePlace{static_cast<std::uint32_t>(segment.number) << 16 | offset};
  }
};
