// A small interpreter of the bytes the renderer writes to a terminal: cursor
// placement (CUP, CHA), CR, LF inside the scrolling region, the scrolling
// region itself, erasing the display or a whole line, cursor visibility and
// shape, BEL, and text in UTF-8 (or ISO-8859-1, one byte a character) with
// the terminal's pending wrap at the last column. Anything
// else, and a placement outside the terminal, is recorded as a fault.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

class TerminalInterpreter {
 public:
  TerminalInterpreter(int rows, int columns, bool latin1 = false);

  // Interprets more bytes; a sequence may be split between calls.
  void Feed(std::string_view bytes);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The code point shown in a cell, row and column from 1.
  char32_t Cell(int row, int column) const;
  // The code points of a whole row, Columns() of them.
  const char32_t* RowCells(int row) const {
    return cells_.data() + static_cast<std::size_t>((row - 1) * columns_);
  }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }  // the DECSCUSR number; 0 the terminal's default
  int Bells() const { return bells_; }
  int RegionTop() const { return top_; }
  int RegionBottom() const { return bottom_; }
  // What it could not interpret, one text per fault; empty when all was fine.
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  void Put(char32_t codePoint);
  void LineFeed();
  void Sequence(std::string_view parameters, char final);
  void Fault(const std::string& text);

  int rows_;
  int columns_;
  bool latin1_;
  std::vector<char32_t> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  int bells_ = 0;
  int top_ = 1;
  int bottom_;
  std::string partial_;  // an unfinished sequence or UTF-8 character
  std::vector<std::string> faults_;
};

}  // namespace support
