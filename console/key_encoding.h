// Keys written back as the bytes of an xterm-compatible terminal, for a
// keyboard that reports keys rather than bytes (the Windows console): the
// key reader decodes them as it decodes a terminal's.
#pragma once

#include <string>

#include "console/keys.h"

// The bytes from which DecodeKey, with no erase character and nothing more
// to follow, decodes `key` again; empty for KeyId::Unknown.
std::string EncodeKey(const Key& key);
