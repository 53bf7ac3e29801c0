// The line editor and prompted input, driven by a redirected input whose bytes
// are the keys' Ctrl forms: editing, the entry limit, word moves, text items,
// rejected lines and what they leave on the screen, line ends of a stream,
// and an entry that wraps and scrolls.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/prompted_input.h"
#include "console/run_time_error.h"
#include "console/screen.h"
#include "support/console_fixture.h"

namespace {

// The Ctrl forms of the editing keys, as a redirected input gives them.
constexpr char kWordLeft[] = "\x02";
constexpr char kInterrupt[] = "\x03";
constexpr char kDeleteToEnd[] = "\x05";  // Ctrl+End
constexpr char kWordRight[] = "\x06";
constexpr char kBackspace[] = "\x08";
constexpr char kTab[] = "\x09";
constexpr char kHome[] = "\x0b";
constexpr char kEnd[] = "\x0e";
constexpr char kInsert[] = "\x12";
constexpr char kFunctionKeys[] = "\x14";  // Ctrl+T
constexpr char kEsc[] = "\x1b";
constexpr char kRight[] = "\x1c";
constexpr char kLeft[] = "\x1d";
constexpr char kEnter[] = "\r";

std::string Repeat(const std::string& text, std::size_t count) {
  std::string all;
  for (std::size_t i = 0; i < count; ++i) all += text;
  return all;
}

class LineEditor : public ConsoleFixture {
 protected:
  // Edits one line typed as `keys` from row 3, column 20. The output counts
  // as a terminal that is never drawn, so that the beeps are kept.
  LineEnd Edit(const std::string& keys, std::string& entry) {
    StartWithKeys(keys);
    SetStreamKinds(false, true, false);
    Locate(3, 20);
    const LineEnd end = EditLine(entry);
    SetStreamKinds(false, false, false);
    return end;
  }
};

TEST_F(LineEditor, EditingKeysGiveTheirEntries) {
  struct Case {
    const char* what;
    std::string keys;
    std::string entry;
    int beeps;
  };
  const std::string full(255, 'a');
  const std::string wordy = "one two3  four";
  // Every letter, each followed by a digit: one word only if all 62 are word characters.
  std::string allWord;
  for (char letter : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
    allWord += letter;
    allWord += static_cast<char>('0' + allWord.size() / 2 % 10);
  }
  const Case cases[] = {
      {"insert at the start", std::string("abc") + kHome + kInsert + "x" + kEnter, "xabc", 0},
      {"overwrite at the start", std::string("abc") + kHome + "x" + kEnter, "xbc", 0},
      {"Right ends insert mode", std::string("abc") + kHome + kInsert + kRight + "x" + kEnter, "axc", 0},
      {"Backspace keeps insert mode", std::string("abc") + kLeft + kInsert + kBackspace + "X" + kEnter, "aXc",
       0},
      {"Esc ends insert mode", std::string("abc") + kInsert + kEsc + "d" + kHome + "x" + kEnter, "x", 0},
      {"End goes to the end", std::string("abc") + kHome + kEnd + "x" + kEnter, "abcx", 0},
      {"Ctrl+End deletes to the end", std::string("abc") + kLeft + kLeft + kDeleteToEnd + kEnter, "a", 0},
      {"Esc erases the entry", std::string("abc") + kEsc + "d" + kEnter, "d", 0},
      {"Backspace at the end", std::string("abc") + kBackspace + kEnter, "ab", 0},
      {"Backspace inside", std::string("abc") + kLeft + kBackspace + kEnter, "ac", 0},
      {"Backspace at 0 deletes the first character", std::string("abc") + kHome + kBackspace + kEnter, "bc",
       0},
      {"Backspace in an empty entry", std::string(kBackspace) + kEnter, "", 0},
      {"Left at 0", std::string(kLeft) + "ab" + kEnter, "ab", 0},
      {"Right at the end types a blank", std::string("ab") + kRight + kEnter, "ab ", 0},
      {"Ctrl+A and Ctrl+D are typed", std::string("a\x01\x04") + kEnter, "a\x01\x04", 0},
      {"Ctrl+G and Ctrl+L beep", std::string("a\x07\x0c") + "b" + kEnter, "ab", 2},
      {"Tab at 0", std::string(kTab) + kEnter, std::string(8, ' '), 0},
      {"Tab after three", std::string("abc") + kTab + "X" + kEnter, "abc     X", 0},
      {"Tab at 8", std::string("abcdefgh") + kTab + kEnter, "abcdefgh        ", 0},
      {"Tab overwrites", std::string("abcdefghij") + kHome + kTab + kEnter, "        ij", 0},
      {"Tab inserts", std::string("abc") + kHome + kInsert + kTab + kEnter, "        abc", 0},
      {"Tab at 247 fits", std::string(247, 'a') + kTab + kEnter, std::string(247, 'a') + " ", 0},
      {"Tab at 251 does not fit", std::string(251, 'a') + kTab + kEnter, std::string(251, 'a'), 1},
      {"Tab at 252 does not fit", std::string(252, 'a') + kTab + kEnter, std::string(252, 'a'), 1},
      {"a 256th character", full + "b" + kEnter, full, 1},
      {"Right at 255", full + kRight + kEnter, full, 1},
      {"insert at 255", full + kHome + kInsert + "b" + kEnter, full, 1},
      {"overwrite at 255, first", full + kHome + "b" + kEnter, std::string("b").append(254, 'a'), 0},
      {"overwrite at 255, last", full + kLeft + "b" + kEnter, std::string(254, 'a') + "b", 0},
      {"an entry ending in column 80", std::string(61, 'z') + kEnter, std::string(61, 'z'), 0},
      // Word moves, shown by an X inserted where they land.
      {"word left once", wordy + kWordLeft + kInsert + "X" + kEnter, "one two3  Xfour", 0},
      {"word left twice", wordy + kWordLeft + kWordLeft + kInsert + "X" + kEnter, "one Xtwo3  four", 0},
      {"word left three times", wordy + Repeat(kWordLeft, 3) + kInsert + "X" + kEnter, "Xone two3  four", 0},
      {"word left inside a word", wordy + kLeft + kLeft + kWordLeft + kInsert + "X" + kEnter,
       "one two3  Xfour", 0},
      {"word right once", wordy + kHome + kWordRight + kInsert + "X" + kEnter, "one Xtwo3  four", 0},
      {"word right twice", wordy + kHome + Repeat(kWordRight, 2) + kInsert + "X" + kEnter, "one two3  Xfour",
       0},
      {"word right three times", wordy + kHome + Repeat(kWordRight, 3) + kInsert + "X" + kEnter,
       "one two3  fourX", 0},
      {"word right from a blank", wordy + kHome + Repeat(kRight, 8) + kWordRight + kInsert + "X" + kEnter,
       "one two3  Xfour", 0},
      {"word left ends insert mode", wordy + kInsert + kWordLeft + "X" + kEnter, "one two3  Xour", 0},
      // Digits are word characters: a word of digits alone is a word.
      {"word left onto digits", std::string("ab 12 cd") + Repeat(kWordLeft, 2) + kInsert + "X" + kEnter,
       "ab X12 cd", 0},
      {"word right onto digits", std::string("ab 12 cd") + kHome + kWordRight + kInsert + "X" + kEnter,
       "ab X12 cd", 0},
      {"word right over every word character", allWord + " z" + kHome + kWordRight + kInsert + "X" + kEnter,
       allWord + " Xz", 0},
      {"word left over every word character", "z " + allWord + kWordLeft + kInsert + "X" + kEnter,
       "z X" + allWord, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string entry = "old";
    ASSERT_EQ(Edit(c.keys, entry), LineEnd::Enter);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(PendingScreenChanges().bells, c.beeps);
    // The screen shows the entry from its origin; what it no longer covers is blank.
    EXPECT_EQ(Cells(3, 20, entry.size() + 12), entry + Blanks(12));
    // Enter leaves the cursor right after the entry, on column 81 when it ends in 80.
    const std::size_t end = 2 * 80 + 19 + entry.size();
    const bool rowFull = !entry.empty() && end % 80 == 0;
    EXPECT_EQ(ScreenModel().cursorRow, static_cast<int>(end / 80) + 1 - (rowFull ? 1 : 0));
    EXPECT_EQ(ScreenModel().cursorColumn, static_cast<int>(end % 80) + 1 + (rowFull ? 80 : 0));
  }
}

// Keys as a terminal sends them, read through the key decoder: the keys that
// beep beep once and change nothing, the function keys alone do nothing.
TEST_F(LineEditor, TerminalKeysThatBeepOrDoNothing) {
  struct Case {
    const char* what;
    std::string keys;
    std::string entry;
    int beeps;
  };
  const Case cases[] = {
      {"Ctrl+Home", "abc\x1b[1;5Hx\r", "abcx", 1},
      {"Shift+F1", "a\x1b[1;2Pb\r", "ab", 1},
      {"Ctrl+F5", "a\x1b[15;5~b\r", "ab", 1},
      {"Alt+F12", "a\x1b[24;3~b\r", "ab", 1},
      {"Shift+F3 of rxvt", "a\x1b[25~b\r", "ab", 1},
      {"Ctrl+Shift+F2 of rxvt", "a\x1b[12@b\r", "ab", 1},
      {"F1", "a\x1bOPb\r", "ab", 0},
      {"F12", "a\x1b[24~b\r", "ab", 0},
      {"Home, for comparison", "abc\x1b[Hx\r", "xbc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithKeys(c.keys);
    SetStreamKinds(true, true, false);
    Locate(3, 20);
    std::string entry;
    const LineEnd end = EditLine(entry);
    SetStreamKinds(false, false, false);
    ASSERT_EQ(end, LineEnd::Enter);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(PendingScreenChanges().bells, c.beeps);
  }
}

TEST(ScanTextItem, SplitsQuotedAndPlainTexts) {
  struct Case {
    std::string entry;
    std::size_t start;
    std::string text;
    std::size_t position;
    unsigned char next;
  };
  const Case cases[] = {
      {"1", 0, "1", 1, 0},        {"  1", 0, "1", 3, 0},
      {"1  ", 0, "1", 3, 0},      {"\"1\"", 0, "1", 3, 0},
      {" \"1\"  ", 0, "1", 6, 0}, {"\" a,b \"", 0, " a,b ", 7, 0},
      {"\"1\"x", 0, "1", 3, 'x'}, {"\"1\" ,2", 0, "1", 4, ','},
      {"\"ab ", 0, "ab ", 4, 0},  {"\"", 0, "", 1, 0},
      {"", 0, "", 0, 0},          {"   ", 0, "", 3, 0},
      {"\t\n1", 0, "1", 3, 0},    {"1 2", 0, "1 2", 3, 0},
      {"a\"b", 0, "a\"b", 3, 0},  {",1", 0, "", 0, ','},
      {"1  ,2", 0, "1", 3, ','},  {"1,2", 2, "2", 3, 0},
      {"1, \"x\"", 2, "x", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry [" << c.entry << "] from " << c.start);
    const TextItem item = ScanTextItem(c.entry, c.start);
    EXPECT_EQ(item.text, c.text);
    EXPECT_EQ(item.position, c.position);
    EXPECT_EQ(item.next, c.next);
  }
}

class Prompt : public ConsoleFixture {};

// Each entry is typed once and then the input ends: an accepted entry sets the
// text; a rejected one asks again, meets the end and raises error 62 with the
// text unchanged.
TEST_F(Prompt, TextPromptAcceptsOneItemAndRejectsTheRest) {
  struct Case {
    std::string entry;
    bool accepted;
    std::string text;
  };
  const Case cases[] = {
      {"1", true, "1"},       {" 1", true, "1"},    {"1 ", true, "1"},        {"\"1\"", true, "1"},
      {"", true, ""},         {"1 2", true, "1 2"}, {"\"a,b\"", true, "a,b"}, {"\"1\"  ", true, "1"},
      {"x\"y", true, "x\"y"}, {",1", false, ""},    {"1,2", false, ""},       {"\"1\"x", false, ""},
      {"\"1\",", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry [" + c.entry + "]");
    StartWithKeys(c.entry + kEnter);
    std::string text = "before";
    if (c.accepted) {
      PromptedInput("Q", text);
      EXPECT_EQ(text, c.text);
    } else {
      try {
        PromptedInput("Q", text);
        ADD_FAILURE() << "accepted as [" << text << "]";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, 62);
      }
      EXPECT_EQ(text, "before");
      EXPECT_EQ(RowText(3), "Ricominciare da capo");
    }
  }
}

TEST_F(Prompt, ARejectedNumberLeavesTheTargetAndALaterLineSetsIt) {
  struct Case {
    std::string keys;
    float value;  // after the keys, before the end of the input
  };
  const Case cases[] = {
      {"1,5\r", 7.0f}, {"1E39\r", 7.0f}, {"1,5\r2\r", 2.0f}, {"1.5%\r1E39\r\r", 0.0f}, {"1.5\r", 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartWithKeys(c.keys);
    float value = 7.0f;
    bool ended = false;
    try {
      PromptedInput("Q", value);
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, 62);
      ended = true;
    }
    EXPECT_EQ(ended, c.value == 7.0f);
    EXPECT_EQ(value, c.value);
  }
}

// The rows after rejected entries at a prompt on row 5, and the same on a
// redirected output.
TEST_F(Prompt, RejectedEntriesLeaveAnEmptyRowThenTheMessages) {
  StartWithKeys("1,5\r1E39\r1.5%\r2\r");
  Locate(5, 10);
  float value = 7.0f;
  PromptedInput("Q", value);
  EXPECT_EQ(value, 2.0f);
  const std::vector<std::string> rows = {
      Blanks(9) + "Q? 1,5",
      "",
      "Ricominciare da capo",
      "Q? 1E39",
      "",
      "Overflow",
      "Ricominciare da capo",
      "Q? 1.5%",
      "",
      "Mancata corrispondenza dei tipi",
      "Ricominciare da capo",
      "Q? 2",
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(RowText(5 + static_cast<int>(i)), rows[i]) << "row " << 5 + i;
  }
  EXPECT_EQ(ScreenModel().cursorRow, 17);
  EXPECT_EQ(ScreenModel().cursorColumn, 1);
  EXPECT_EQ(Output(),
            "Q? 1,5\r\n\r\nRicominciare da capo\r\n"
            "Q? 1E39\r\n\r\nOverflow\r\nRicominciare da capo\r\n"
            "Q? 1.5%\r\n\r\nMancata corrispondenza dei tipi\r\nRicominciare da capo\r\n"
            "Q? 2\r\n");
}

// Successive text prompts read the lines of a stream until its end raises 62.
TEST_F(Prompt, StreamLinesEndInCrLfCrOrLf) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"1\r\n2\r\n", {"1", "2"}}, {"1\n2\n", {"1", "2"}},
      {"1\r2\r", {"1", "2"}},     {"1\r\r2\r", {"1", "", "2"}},
      {"1\n\n", {"1", ""}},       {"1\r\n\n", {"1", ""}},
      {"1\r\n\r\n", {"1", ""}},   {"1\n\r", {"1", ""}},
      {"1\r\n2", {"1"}},          {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    StartWithKeys(c.input);
    std::vector<std::string> lines;
    for (;;) {
      std::string text = "unset";
      try {
        PromptedInput("Q", text);
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, 62);
        EXPECT_EQ(text, "unset");
        break;
      }
      lines.push_back(text);
      ASSERT_LE(lines.size(), 10u);
    }
    EXPECT_EQ(lines, c.lines);
    // Each accepted line is echoed once; the line the end cut off is not.
    std::string output;
    for (const std::string& line : c.lines) output += "Q? " + line + "\r\n";
    EXPECT_EQ(Output(), output + "Q? ");
  }
}

// A redirected output gets the entry once, as the line that was accepted.
TEST_F(Prompt, RedirectedOutputGetsTheFinishedEntry) {
  StartWithKeys(std::string("ab") + kBackspace + "c" + kHome + kInsert + "x" + kEnter + "\n");
  std::string text;
  PromptedInput("Q", text);
  EXPECT_EQ(text, "xac");
  EXPECT_EQ(Output(), "Q? xac\r\n");
}

// From row 24, column 70 the prompt and the first 8 letters fill the row; the
// rest continues on a new row 24, and the window scrolls again at the line end.
TEST_F(Prompt, AnEntryWrapsPastColumn80AndScrollsPastRow24) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCD";
  // Home and Z overwrite the first letter, which has scrolled up by then.
  StartWithKeys(letters + kHome + "Z" + kEnter);
  for (int row = 1; row <= 23; ++row) {
    Locate(row, 1);
    PrintText("row " + std::to_string(row), false);
  }
  Locate(24, 70);
  std::string text;
  PromptedInput("Q", text);
  std::string entry = letters;
  entry.front() = 'Z';
  EXPECT_EQ(text, entry);
  EXPECT_EQ(RowText(20), "row 22");
  EXPECT_EQ(RowText(21), "row 23");
  EXPECT_EQ(Row(22), Blanks(69) + "Q? " + entry.substr(0, 8));
  EXPECT_EQ(RowText(23), entry.substr(8));
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(ScreenModel().cursorRow, 24);
  EXPECT_EQ(ScreenModel().cursorColumn, 1);
}

// A prompt whose "? " ends in column 80 puts its entry at column 1 of the next
// row, scrolling the window first when that row is 24.
TEST_F(Prompt, APromptEndingInColumn80PutsTheEntryOnTheNextRow) {
  const std::string prompt(78, 'p');
  struct Case {
    int row;
    int promptRow;  // where the prompt stands once the line has ended
  };
  for (const Case c : {Case{5, 5}, Case{23, 22}, Case{24, 22}}) {
    SCOPED_TRACE(testing::Message() << "prompt on row " << c.row);
    StartWithKeys("ab\r");
    Locate(c.row, 1);
    std::string text;
    PromptedInput(prompt, text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(Row(c.promptRow), prompt + "? ");
    EXPECT_EQ(RowText(c.promptRow + 1), "ab");
    EXPECT_EQ(ScreenModel().cursorRow, c.promptRow + 2);
    EXPECT_EQ(ScreenModel().cursorColumn, 1);
  }
  // While the entry is still empty, the cursor already stands there.
  StartWithKeys("");
  Locate(5, 1);
  WriteOnScreenAndStream(prompt + "? ");
  std::string entry;
  EXPECT_EQ(EditLine(entry), LineEnd::EndOfInput);
  EXPECT_EQ(ScreenModel().cursorRow, 6);
  EXPECT_EQ(ScreenModel().cursorColumn, 1);
}

TEST_F(Prompt, CtrlTSwitchesTheFunctionKeyRow) {
  StartWithKeys(std::string(kFunctionKeys) + "a" + kEnter + kFunctionKeys + "b" + kEnter);
  std::string text;
  PromptedInput("Q", text);
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(ScreenModel().functionKeyRow);
  EXPECT_EQ(RowText(25), "1       2       3       4       5       6       7       8       9       10");
  ClearScreen();
  EXPECT_EQ(RowText(25), "1       2       3       4       5       6       7       8       9       10");
  PromptedInput("Q", text);
  EXPECT_EQ(text, "b");
  EXPECT_FALSE(ScreenModel().functionKeyRow);
  EXPECT_EQ(Row(25), Blanks(80));
}

// The interrupt puts the cursor after the entry, shows "*Interruzione*" there
// and ends the program with status 130, as a shell reports Ctrl+C.
TEST_F(Prompt, InterruptEndsTheProgramAfterTheEntry) {
  StartWithKeys(std::string("12") + kLeft + kLeft + kInterrupt);
  std::string text = "before";
  try {
    PromptedInput("Q", text);
    ADD_FAILURE() << "the prompt returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 130);
  }
  EXPECT_EQ(text, "before");
  EXPECT_EQ(RowText(1), "Q? 12*Interruzione*");
  EXPECT_EQ(Output(), "Q? 12*Interruzione*");
}

}  // namespace
