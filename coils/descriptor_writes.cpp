/*
 * Passes the whole write on to the console's WriteAllBytes.
 */
#include "coils/descriptor_writes.h"

#include "console/standard_streams.h"

bool WriteAll(int fd, std::string_view text) { return WriteAllBytes(fd, text); }
