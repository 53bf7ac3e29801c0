// The placement rules of the screen: clearing, placing the cursor, the item
// rule that moves an item which would not end on its row, the wrapping of long
// texts, the scrolling of rows 1 to 24 under a fixed row 25, and the
// function-key row.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/run_time_error.h"
#include "support/console_fixture.h"

namespace {

class ScreenPlacement : public ConsoleFixture {};

// A text whose characters tell their places apart: a, b, c, ... z, a, ...
std::string Letters(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Row 25 with the function-key row on: the numbers 1 to 10 at columns 1, 9, ... 73.
std::string FunctionKeyRow() {
  std::string row(kScreenColumns, ' ');
  for (int key = 1; key <= 10; ++key) {
    const std::string number = std::to_string(key);
    std::copy(number.begin(), number.end(), row.begin() + (key - 1) * 8);
  }
  return row;
}

// Writes "row N" on each of the 25 rows.
void LabelEveryRow() {
  for (int row = 1; row <= kScreenRows; ++row) {
    Locate(row, 1);
    PrintText("row " + std::to_string(row), false);
  }
}

TEST_F(ScreenPlacement, ClearScreenBlanksAllRowsAndHomesTheCursor) {
  for (int row = 1; row <= kScreenRows; ++row) {
    SetCursor(row, 1);
    for (int column = 1; column <= kScreenColumns; ++column) WriteOnScreenOnly('x');
  }
  ASSERT_EQ(ScreenModel().cursorRow, 25);
  ASSERT_EQ(ScreenModel().cursorColumn, 81);
  ClearScreen();
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(Row(row), Blanks(80)) << "row " << row;
  EXPECT_EQ(ScreenModel().cursorRow, 1);
  EXPECT_EQ(ScreenModel().cursorColumn, 1);
}

TEST_F(ScreenPlacement, LocateAcceptsTheScreenAndRaisesError5Outside) {
  struct Case {
    int row, column;
    bool functionKeyRow;
    bool accepted;
  };
  const Case cases[] = {
      {1, 1, false, true},  {20, 10, false, true}, {25, 80, false, true},  {24, 80, true, true},
      {25, 1, true, false}, {25, 80, true, false}, {0, 1, false, false},   {26, 1, false, false},
      {1, 0, false, false}, {1, 81, false, false}, {-1, 10, false, false}, {10, -5, false, false},
      {0, 0, false, false}, {26, 81, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Locate(" << c.row << ", " << c.column << "), function-key row "
                                    << (c.functionKeyRow ? "on" : "off"));
    StartWithKeys("");
    SetFunctionKeyRow(c.functionKeyRow);
    SetCursor(3, 7);
    if (c.accepted) {
      EXPECT_NO_THROW(Locate(c.row, c.column));
      EXPECT_EQ(ScreenModel().cursorRow, c.row);
      EXPECT_EQ(ScreenModel().cursorColumn, c.column);
    } else {
      try {
        Locate(c.row, c.column);
        ADD_FAILURE() << "no error";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, 5);
      }
      EXPECT_EQ(ScreenModel().cursorRow, 3);
      EXPECT_EQ(ScreenModel().cursorColumn, 7);
    }
  }
}

TEST_F(ScreenPlacement, ContinuePromptTextEndsItsLine) {
  Locate(20, 10);
  PrintText("ENTER X CONTINUARE", true);
  EXPECT_EQ(Row(20), Blanks(9) + "ENTER X CONTINUARE" + Blanks(53));
  EXPECT_EQ(ScreenModel().cursorRow, 21);
  EXPECT_EQ(ScreenModel().cursorColumn, 1);
}

// Each case prints dots from column 1 of row 10 up to the start column, then
// the item; it says where the item's first character lands and where the
// cursor stands after it.
TEST_F(ScreenPlacement, AnItemThatWouldNotEndOnItsRowStartsOnTheNext) {
  struct Case {
    const char* what;
    int startColumn;
    std::size_t length;
    bool endLine;
    int itemRow, itemColumn;
    int cursorRow, cursorColumn;
  };
  const Case cases[] = {
      {"12 characters from column 70 move", 70, 12, false, 11, 1, 11, 13},
      {"11 characters from column 70 fit", 70, 11, false, 10, 70, 10, 81},
      {"11 characters from column 70, then the line ends", 70, 11, true, 10, 70, 11, 1},
      {"80 characters from column 1, then the line ends", 1, 80, true, 10, 1, 11, 1},
      {"100 characters from column 1 wrap", 1, 100, false, 10, 1, 11, 21},
      {"81 characters from column 2 move, then wrap", 2, 81, false, 11, 1, 12, 2},
      {"one character on a full row", 81, 1, false, 11, 1, 11, 2},
      {"an empty item on a full row moves nothing", 81, 0, false, 10, 81, 10, 81},
      {"an empty line from a full row goes one row down", 81, 0, true, 10, 81, 11, 1},
      {"an empty line from column 5", 5, 0, true, 10, 5, 11, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithKeys("");
    Locate(10, 1);
    const std::string dots(static_cast<std::size_t>(c.startColumn - 1), '.');
    PrintText(dots, false);
    ASSERT_EQ(ScreenModel().cursorColumn, c.startColumn);
    const std::string item = Letters(c.length);
    PrintText(item, c.endLine);
    EXPECT_EQ(Cells(c.itemRow, c.itemColumn, item.size()), item);
    EXPECT_EQ(ScreenModel().cursorRow, c.cursorRow);
    EXPECT_EQ(ScreenModel().cursorColumn, c.cursorColumn);
    if (c.itemRow != 10) {
      // The row the item left keeps its dots and nothing else.
      EXPECT_EQ(Row(10), dots + Blanks(80 - dots.size()));
    }
  }
}

TEST_F(ScreenPlacement, PrintNumberCountsItsTrailingBlankInTheItem) {
  struct Case {
    int startColumn;
    float value;
    int itemRow, itemColumn;
  };
  // " 5 " is three characters: from column 78 it ends in 80, from 79 it moves.
  const Case cases[] = {{78, 5.0f, 10, 78}, {79, 5.0f, 11, 1}, {80, -5.0f, 11, 1}, {1, -5.0f, 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " from column " << c.startColumn);
    StartWithKeys("");
    Locate(10, c.startColumn);
    PrintNumber(c.value, false);
    EXPECT_EQ(Cells(c.itemRow, c.itemColumn, 3), c.value < 0 ? "-5 " : " 5 ");
    EXPECT_EQ(ScreenModel().cursorRow, c.itemRow);
    EXPECT_EQ(ScreenModel().cursorColumn, c.itemColumn + 3);
  }
  // The same two characters without the blank still fit from column 79.
  StartWithKeys("");
  Locate(10, 79);
  PrintText(" 5", false);
  EXPECT_EQ(Cells(10, 79, 2), " 5");
  EXPECT_EQ(ScreenModel().cursorColumn, 81);
}

TEST_F(ScreenPlacement, EndingALineOnRow24Or25ScrollsRows1To24Only) {
  for (const int row : {24, 25}) {
    SCOPED_TRACE(testing::Message() << "line ended on row " << row);
    StartWithKeys("");
    LabelEveryRow();
    Locate(row, 7);
    PrintText("", true);
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(RowText(r), "row " + std::to_string(r + 1));
    EXPECT_EQ(RowText(24), "");
    EXPECT_EQ(RowText(25), "row 25");
    EXPECT_EQ(ScreenModel().cursorRow, 24);
    EXPECT_EQ(ScreenModel().cursorColumn, 1);
  }
}

TEST_F(ScreenPlacement, TextWrappingPastRow24ScrollsAndContinuesOnRow24) {
  LabelEveryRow();
  Locate(24, 1);
  const std::string text = Letters(100);
  PrintText(text, false);
  EXPECT_EQ(RowText(22), "row 23");
  EXPECT_EQ(Row(23), text.substr(0, 80));
  EXPECT_EQ(RowText(24), text.substr(80));
  EXPECT_EQ(RowText(25), "row 25");
  EXPECT_EQ(ScreenModel().cursorRow, 24);
  EXPECT_EQ(ScreenModel().cursorColumn, 21);
}

TEST_F(ScreenPlacement, FunctionKeyRowIsDrawnKeptByClearingAndNeverScrolled) {
  SetFunctionKeyRow(true);
  EXPECT_EQ(Row(25), FunctionKeyRow());

  Locate(24, 1);
  PrintText("last", true);
  EXPECT_EQ(RowText(23), "last");
  EXPECT_EQ(Row(25), FunctionKeyRow());

  ClearScreen();
  for (int row = 1; row <= kWindowRows; ++row) EXPECT_EQ(RowText(row), "") << "row " << row;
  EXPECT_EQ(Row(25), FunctionKeyRow());

  SetFunctionKeyRow(false);
  EXPECT_EQ(Row(25), Blanks(80));
  ClearScreen();
  EXPECT_EQ(Row(25), Blanks(80));
}

// A redirected output gets the printed items as bytes, each line end as CR LF;
// the item rule counts the stream's own columns, and a long item is written
// whole. Clearing and placing the cursor write nothing.
TEST_F(ScreenPlacement, RedirectedOutputGetsItemsAndLineEnds) {
  ClearScreen();
  Locate(20, 10);
  PrintText(std::string(70, '.'), false);
  PrintText(Letters(12), false);
  PrintNumber(5.0f, true);
  PrintText(Letters(100), true);
  PrintText("", true);
  EXPECT_EQ(Output(), std::string(70, '.') + "\r\n" + Letters(12) + " 5 \r\n" + Letters(100) + "\r\n\r\n");
}

}  // namespace
