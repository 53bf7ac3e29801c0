/*
 * Reads lines from a descriptor and splits them into cells. NextLine looks for a line feed in the
 * buffer; when there is none it moves the piece to `held`, refills the buffer and goes on, so a
 * line may span many reads. The text it returns is a view into `buffer` or `held` and holds only
 * until the next call with the same reader. SplitCells copies its cells, so they outlive the line.
 */
#include "cli/batch_reader.h"

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

// Keeps what fits of `length` more bytes of the line being held.
void Hold(LineReader& r, const char* from, std::size_t length) {
  // Bytes past the room are dropped, yet the length still tells: 4096 bytes and a carriage return
  // fit and pass, while 4098 held bytes leave at least 4097 once Finish drops a carriage return,
  // which is too long.
  const std::size_t room = sizeof r.held - r.heldLength;
  const std::size_t kept = length < room ? length : room;
  std::memcpy(r.held + r.heldLength, from, kept);
  r.heldLength += kept;
}

void Finish(std::string_view text, BatchLine& line) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line.tooLong = text.size() > kLongestLine;
  line.text = line.tooLong ? text.substr(0, kLongestLine) : text;
}

}  // namespace

bool NextLine(LineReader& r, BatchLine& line) {
  r.heldLength = 0;
  for (;;) {
    const char* const from = r.buffer + r.start;
    const void* const feed = std::memchr(from, '\n', r.end - r.start);
    if (feed != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - from);
      r.start += length + 1;
      ++r.lineNumber;
      if (r.heldLength == 0) {
        Finish(std::string_view(from, length), line);
      } else {
        Hold(r, from, length);
        Finish(std::string_view(r.held, r.heldLength), line);
      }
      return true;
    }
    // No line end in the buffer: keep what fits of it and read on.
    Hold(r, from, r.end - r.start);
    r.start = r.end = 0;
    if (r.ended) break;
    const long got = ReadSomeBytes(r.fd, r.buffer, sizeof r.buffer);
    if (got < 0) {
      r.error = errno;
      return false;
    }
    // The loop goes round once more with an empty buffer and leaves at the test of `ended`.
    if (got == 0) r.ended = true;
    r.end = static_cast<std::size_t>(got);
  }
  if (r.heldLength == 0) return false;
  ++r.lineNumber;  // a last line without its line feed
  Finish(std::string_view(r.held, r.heldLength), line);
  return true;
}

bool SplitCells(std::string_view line, char separator, std::vector<std::string>& cells) {
  cells.clear();
  std::size_t at = 0;
  for (;;) {
    std::string& cell = cells.emplace_back();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
      for (++at;; ++at) {
        if (at >= line.size()) return false;
        if (line[at] == '"') {
          // A doubled quote stands for one: "a""b" gives a"b.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            ++at;
          } else {
            ++at;
            break;
          }
        }
        cell += line[at];
      }
      // Whatever follows the closing quote up to the separator belongs to the cell.
      const std::size_t end = line.find(separator, at);
      cell += line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      at = end;
    } else {
      const std::size_t end = line.find(separator, at);
      cell.assign(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
      at = end;
    }
    const std::string_view trimmed = Trimmed(cell);
    // `trimmed` views `cell` itself, so a new string is built before the old one is replaced.
    if (trimmed.size() != cell.size()) cell = std::string(trimmed);
    // A line that ends in a separator gets one more, empty cell: "a," gives two.
    if (at == std::string_view::npos) return true;
    ++at;  // past the separator
  }
}
