// Prompted input: a prompt, "? ", one edited line, and its items stored into
// the caller's variables once the whole line is accepted.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/code_place.h"

struct TextItem {
  std::string text;
  std::size_t position;  // after the item
  unsigned char next;    // the next significant character: a comma, 0 at the end, or any other
};

// Reads a text item of `entry` from `position`: a quoted text, or everything
// up to a comma or the end with its trailing blanks removed.
TextItem ScanTextItem(std::string_view entry, std::size_t position);

using PromptTarget = std::variant<std::string*, float*>;

// Shows `prompt` and "? ", reads a line and stores one item into each target.
// A rejected line shows "Ricominciare da capo" and asks again. Raises error 62
// when a redirected input ends; the interrupt key ends the program.
void PromptedInput(std::string_view prompt, std::span<const PromptTarget> targets, CodePlace where);

void PromptedInput(std::string_view prompt, std::string& target, CodePlace where);
void PromptedInput(std::string_view prompt, float& target, CodePlace where);
