// A bounded write on POSIX, for the last bytes before an end and for the
// bytes that give the terminal back.
#pragma once

#include <cstddef>
#include <string_view>

// Writes `bytes` to `fd` without blocking, waiting for the output to take
// them at most `milliseconds` in all (none once an output has been given up
// and not written since). Returns the bytes written, errno set to the
// failure or to 0; what is left is dropped. Safe in a signal handler.
std::size_t WriteWithin(int fd, std::string_view bytes, int milliseconds);
