// Writing whole texts to a file descriptor.
#pragma once

#include <string_view>

// Writes all of `text`; false when the descriptor cannot take it.
bool WriteAll(int fd, std::string_view text);
