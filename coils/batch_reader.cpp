/*
 * Turns a descriptor into lines and a line into cells. NextLine searches the buffer for a line
 * feed and gathers in longLine a line that crosses from one read to the next. Lines are cut before
 * SplitCells looks at quotes, so a quoted cell cannot contain a line feed.
 */
#include "coils/batch_reader.h"

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

// `line` points into the buffer or into longLine, so it holds only until the next call.
bool NextLine(LineReader& r, std::string_view& line) {
  r.longLine.clear();
  for (;;) {
    const char* const from = r.buffer + r.start;
    const void* const feed = std::memchr(from, '\n', r.end - r.start);
    if (feed != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - from);
      r.start += length + 1;
      ++r.lineNumber;
      if (r.longLine.empty()) {
        line = WithoutCarriageReturn(std::string_view(from, length));
      } else {
        r.longLine.append(from, length);
        line = WithoutCarriageReturn(r.longLine);
      }
      return true;
    }
    // No line end in the buffer: keep what it holds and read on.
    r.longLine.append(from, r.end - r.start);
    r.start = r.end = 0;
    if (r.ended) break;
    const long got = ReadSomeBytes(r.fd, r.buffer, sizeof r.buffer);
    if (got < 0) {
      // Saved at once, before another call can change errno. The part of a line gathered so far is
      // not returned.
      r.error = errno;
      return false;
    }
    if (got == 0) r.ended = true;
    r.end = static_cast<std::size_t>(got);
  }
  // Input that ends with a line feed gives no extra empty line.
  if (r.longLine.empty()) return false;
  ++r.lineNumber;  // a last line without its line feed
  line = WithoutCarriageReturn(r.longLine);
  return true;
}

bool SplitCells(std::string_view line, std::vector<std::string>& cells) {
  cells.clear();
  std::size_t at = 0;
  for (;;) {
    // Added before anything is checked, so `cells` has at least one entry even for an empty line
    // or an unclosed quote.
    std::string& cell = cells.emplace_back();
    if (at < line.size() && line[at] == '"') {
      for (++at;; ++at) {
        if (at >= line.size()) return false;
        if (line[at] == '"') {
          // Steps onto the second quote, which is then appended: "a""b" reads as a"b.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            ++at;
          } else {
            ++at;
            break;
          }
        }
        cell += line[at];
      }
      // Whatever follows the closing quote up to the comma belongs to the cell.
      const std::size_t comma = line.find(',', at);
      cell += line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      at = comma;
    } else {
      const std::size_t comma = line.find(',', at);
      cell.assign(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
      at = comma;
    }
    if (at == std::string_view::npos) return true;
    // After a final comma this is the line's end, and the next pass adds an empty cell: "a," has
    // two.
    ++at;  // past the comma
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
