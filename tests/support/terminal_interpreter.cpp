/*
 * Applies terminal output to a grid of code points and a cursor. Feed splits the bytes into
 * control bytes, escape sequences and characters; Sequence carries out the escape sequences, and
 * Put stores characters, calling LineFeed when a line wraps. Cursor and region positions count
 * from 1, while the grid is one array, row after row, from 0. Bytes it cannot interpret add a
 * fault and the work goes on, so the faults are to be read after feeding.
 */
#include "support/terminal_interpreter.h"

#include <cstdlib>

namespace support {

namespace {

// An omitted parameter becomes -1: "5;" gives 5 and -1, and an empty text gives a single -1.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  int value = -1;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';') {
      numbers.push_back(value);
      value = -1;
    }
  }
  numbers.push_back(value);
  return numbers;
}

// Zero counts as omitted, too: "0;7" with fallback 1 places the cursor at row 1, column 7.
int Or(const std::vector<int>& numbers, std::size_t index, int fallback) {
  return index < numbers.size() && numbers[index] > 0 ? numbers[index] : fallback;
}

}  // namespace

TerminalInterpreter::TerminalInterpreter(int rows, int columns, bool latin1)
    : rows_(rows),
      columns_(columns),
      latin1_(latin1),
      cells_(static_cast<std::size_t>(rows * columns), U' '),
      bottom_(rows) {}

// Row and column must lie within the terminal. With 80 columns, row 2, column 3 is index 82.
char32_t TerminalInterpreter::Cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

void TerminalInterpreter::Fault(const std::string& text) { faults_.push_back(text); }

// Scrolls only when the cursor is on the region's bottom row. Elsewhere it moves down, and on the
// terminal's last row below the region it stays. The column is kept.
void TerminalInterpreter::LineFeed() {
  pendingWrap_ = false;
  if (cursorRow_ == bottom_) {
    // Goes from the top down, so each row is read before it is overwritten.
    for (int row = top_; row < bottom_; ++row) {
      for (int column = 1; column <= columns_; ++column) {
        cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)] =
            cells_[static_cast<std::size_t>(row * columns_ + column - 1)];
      }
    }
    for (int column = 1; column <= columns_; ++column) {
      cells_[static_cast<std::size_t>((bottom_ - 1) * columns_ + column - 1)] = U' ';
    }
  } else if (cursorRow_ < rows_) {
    ++cursorRow_;
  }
}

void TerminalInterpreter::Put(char32_t codePoint) {
  // The wrap waits for the next character, so filling the last cell of the bottom row does not
  // scroll the screen by itself.
  if (pendingWrap_) {
    cursorColumn_ = 1;
    LineFeed();
  }
  cells_[static_cast<std::size_t>((cursorRow_ - 1) * columns_ + cursorColumn_ - 1)] = codePoint;
  if (cursorColumn_ == columns_) {
    pendingWrap_ = true;
  } else {
    ++cursorColumn_;
  }
}

void TerminalInterpreter::Sequence(std::string_view parameters, char final) {
  const std::string text = "ESC [" + std::string(parameters) + final;
  if (!parameters.empty() && parameters.front() == '?') {
    if (final == 'l' && parameters == "?25") {
      cursorVisible_ = false;
    } else if (final == 'h' && parameters == "?25") {
      cursorVisible_ = true;
    } else {
      Fault("unknown private sequence " + text);
    }
    return;
  }
  // The space belongs to the cursor shape sequence and arrives with the parameters, as Feed passes
  // on all that stands before the final byte. "4 q" sets shape 4.
  if (final == 'q' && !parameters.empty() && parameters.back() == ' ') {
    cursorShape_ = Or(Numbers(parameters.substr(0, parameters.size() - 1)), 0, 0);
    return;
  }
  const std::vector<int> numbers = Numbers(parameters);
  switch (final) {
    case 'H': {
      const int row = Or(numbers, 0, 1);
      const int column = Or(numbers, 1, 1);
      // The fault is recorded, then the position is clamped so that later characters stay inside
      // the grid.
      if (row > rows_ || column > columns_) Fault("placement outside the terminal: " + text);
      cursorRow_ = row > rows_ ? rows_ : row;
      cursorColumn_ = column > columns_ ? columns_ : column;
      pendingWrap_ = false;
      return;
    }
    case 'G': {
      const int column = Or(numbers, 0, 1);
      if (column > columns_) Fault("placement outside the terminal: " + text);
      cursorColumn_ = column > columns_ ? columns_ : column;
      pendingWrap_ = false;
      return;
    }
    case 'J':
      // A missing parameter counts as 0 and is a fault. The grid is cleared in either case, and
      // the cursor stays where it is.
      if (Or(numbers, 0, 0) != 2) Fault("only the whole display is erased: " + text);
      for (char32_t& cell : cells_) cell = U' ';
      return;
    case 'K': {
      if (Or(numbers, 0, 0) != 2) Fault("only the whole line is erased: " + text);
      char32_t* row = cells_.data() + static_cast<std::size_t>((cursorRow_ - 1) * columns_);
      for (int column = 0; column < columns_; ++column) row[column] = U' ';
      return;
    }
    case 'r': {
      // Without parameters the region is the whole terminal again, rows 1 to 24 of 24.
      const int top = Or(numbers, 0, 1);
      const int bottom = Or(numbers, 1, rows_);
      if (top >= bottom || bottom > rows_) Fault("a scrolling region the terminal lacks: " + text);
      top_ = top;
      bottom_ = bottom > rows_ ? rows_ : bottom;
      cursorRow_ = cursorColumn_ = 1;  // DECSTBM homes the cursor
      pendingWrap_ = false;
      return;
    }
    default: Fault("unknown sequence " + text);
  }
}

void TerminalInterpreter::Feed(std::string_view bytes) {
  // Puts the unfinished tail of the previous call in front, so a split sequence is parsed again
  // from its first byte.
  std::string data = partial_ + std::string(bytes);
  partial_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (byte == 0x1b) {
      if (i + 1 >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      if (data[i + 1] != '[') {
        Fault("ESC followed by a byte " + std::to_string(static_cast<unsigned char>(data[i + 1])));
        i += 2;
        continue;
      }
      // Starts after the '[', which lies in the range of final bytes itself and would end the
      // search at once.
      std::size_t end = i + 2;
      while (end < data.size() &&
             (static_cast<unsigned char>(data[end]) < 0x40 || static_cast<unsigned char>(data[end]) > 0x7e)) {
        ++end;
      }
      if (end >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      Sequence(std::string_view(data).substr(i + 2, end - i - 2), data[end]);
      i = end + 1;
      continue;
    }
    if (byte == '\r') {
      cursorColumn_ = 1;
      pendingWrap_ = false;
    } else if (byte == '\n') {
      LineFeed();
    } else if (byte == '\a') {
      ++bells_;
    } else if (byte < 0x20 || byte == 0x7f) {
      Fault("control byte " + std::to_string(byte));
    } else if (byte < 0x80) {
      Put(byte);
    } else if (latin1_) {
      // The byte is a fault but still fills a cell, so the cursor advances.
      if (byte < 0xa0) Fault("a C1 control byte " + std::to_string(byte));
      Put(byte);
    } else {
      // The lead byte gives the length; 0x80 to 0xbf cannot start a character and give 0.
      std::size_t size = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 0;
      if (size == 0) {
        Fault("a stray UTF-8 continuation byte");
        ++i;
        continue;
      }
      if (i + size > data.size()) {
        partial_ = data.substr(i);
        return;
      }
      // The mask drops the length bits, and each further byte adds six bits: E2 94 80 gives 0x2,
      // 0x94, then 0x2500.
      char32_t codePoint = byte & (size == 2 ? 0x1f : size == 3 ? 0x0f : 0x07);
      for (std::size_t k = 1; k < size; ++k) codePoint = (codePoint << 6) | (data[i + k] & 0x3f);
      Put(codePoint);
      i += size;
      continue;
    }
    ++i;
  }
}

}  // namespace support
