// Texts from outside (arguments, values, batch cells) as they can be shown
// safely on a terminal.
#pragma once

#include <string>
#include <string_view>

// `text` with control bytes and bytes that are not printable UTF-8 written
// as \xHH.
std::string Shown(std::string_view text);

// A text from outside in quotes, as it can be shown on a terminal.
std::string Quoted(std::string_view text);
