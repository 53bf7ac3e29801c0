// rurovi on a terminal: run under tmux at 80x25, keys typed with send-keys
// and the screen and cursor read back. Each test has a tmux server of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;
using support::Cursor;
using support::RowsWith;
using support::Screen;
using support::Tmux;
using Rows = std::vector<std::string>;

const std::string kMenuPrompt = "QUALE <1,2,3,0> ?";  // its blank is never written
constexpr int kPromptColumn = 19;                     // where the entry starts

Rows MainMenuRows(const std::string& entry = "") {
  return RowsWith({{1, " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA"},
                   {2, "                     Calcolo spire in aria - Vr.1.0"},
                   {5, "         <-1->  RUROVI A UNO STRATO"},
                   {7, "         <-2->  RUROVI MULTISTRATO"},
                   {9, "         <-3->  RUROVI CORTE A 1 O PIU` STRATI"},
                   {11, "         <-0->  PER FINIRE"},
                   {14, entry.empty() ? kMenuPrompt : kMenuPrompt + " " + entry}});
}

Rows ShapeMenuRows() {
  return RowsWith({{1, " <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO"},
                   {2, " <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO"},
                   {3, " <3> BOBINA CON d/2 < l < 10 d"},
                   {4, " <0> TORNA ALL' INIZIO"},
                   {6, kMenuPrompt}});
}

std::string FunctionKeyRow() {
  std::string row;
  for (int key = 1; key <= 10; ++key) {
    row.resize(static_cast<std::size_t>((key - 1) * 8), ' ');
    row += std::to_string(key);
  }
  return row;
}

const std::string kContinueRow = "         ENTER X CONTINUARE";

// Where a hidden cursor stands is of no concern.
bool CursorMatches(const Cursor& shown, const Cursor& wanted) {
  return wanted.visible ? shown == wanted : !shown.visible;
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tmux_.Start()) << tmux_.Error();
    ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
  }

  // Waits until the pane shows exactly `rows` (and the cursor, when given);
  // on a timeout the difference is reported.
  bool ExpectScreen(const Rows& rows, std::optional<Cursor> cursor = std::nullopt) {
    Screen last;
    const bool shown = tmux_.WaitFor(
        [&](const Screen& screen) {
          return screen.rows == rows && (!cursor || CursorMatches(screen.cursor, *cursor));
        },
        Tmux::kWait, &last);
    if (!shown) {
      EXPECT_EQ(last.rows, rows) << last;
      if (cursor) {
        EXPECT_TRUE(CursorMatches(last.cursor, *cursor)) << "cursor wanted " << *cursor << last;
      }
    }
    return shown;
  }

  // Waits for an empty prompt on another row than `previousRow`, or on the
  // same row of a cleared screen; returns its row.
  int WaitForNextPrompt(int previousRow, const std::string& previousText) {
    Screen last;
    const bool ready = tmux_.WaitFor(
        [&](const Screen& screen) {
          const std::string row = screen.Row(screen.cursor.row);
          return screen.cursor.visible && !row.empty() && row.back() == '?' &&
                 screen.cursor.column == static_cast<int>(row.size()) + 2 &&
                 (screen.cursor.row != previousRow || row != previousText);
        },
        Tmux::kWait, &last);
    EXPECT_TRUE(ready) << "no new prompt after row " << previousRow << last;
    return last.cursor.row;
  }

  // Types each line with its Enter in one send-keys, and waits for the next
  // prompt before the next line; the last line's effect is the caller's.
  void TypeLines(const std::vector<std::string>& lines, int promptRow = 14) {
    std::string promptText = tmux_.Capture().Row(promptRow);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      tmux_.SendKeys({lines[i], "Enter"});
      if (i + 1 < lines.size()) {
        promptRow = WaitForNextPrompt(promptRow, promptText);
        promptText = tmux_.Capture().Row(promptRow);
      }
    }
  }

  void ExpectTerminalGivenBack() {
    const std::string before = tmux_.SettingsBefore();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(tmux_.SettingsAfter(), before);
  }

  // "0" at the main menu: a cleared screen, status 0, the terminal as it was.
  void QuitFromMainMenu() {
    tmux_.SendKeys({"0", "Enter"});
    EXPECT_EQ(tmux_.WaitForExit(), std::optional<int>(0));
    ExpectScreen(Rows(25), Cursor{1, 1, true});
    ExpectTerminalGivenBack();
  }

  Tmux tmux_;
};

TEST_F(Terminal, MainMenuAndQuit) {
  // Unknown entries redraw the menu, its prompt empty again.
  tmux_.SendKeys({"4", "Enter"});
  ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
  tmux_.SendKeys({"1,2"});
  ExpectScreen(MainMenuRows("1,2"), Cursor{14, kPromptColumn + 3, true});
  tmux_.SendKeys({"Enter"});
  Rows rejected = MainMenuRows("1,2");
  rejected[15] = "Ricominciare da capo";
  rejected[16] = kMenuPrompt;
  ExpectScreen(rejected, Cursor{17, kPromptColumn, true});
  QuitFromMainMenu();
}

// The line editor at the main menu's prompt: after each group of keys the
// entry's row and the cursor column. The entries are no menu choice, so
// Enter redraws the menu.
struct EditStep {
  std::vector<std::string> keys;
  std::string entry;
  int position;  // entry position: the cursor stands at column 19 + position
};

struct EditCase {
  const char* name;
  std::vector<EditStep> steps;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class TerminalEditor : public Terminal, public testing::WithParamInterface<EditCase> {};

std::string EditCaseName(const testing::TestParamInfo<EditCase>& info) { return info.param.name; }

TEST_P(TerminalEditor, ShowsEntryAndCursor) {
  for (const EditStep& step : GetParam().steps) {
    std::string keys;
    for (const auto& key : step.keys) keys += key + " ";
    SCOPED_TRACE("after " + keys);
    tmux_.SendKeys(step.keys);
    ASSERT_TRUE(ExpectScreen(MainMenuRows(step.entry), Cursor{14, kPromptColumn + step.position, true}));
  }
  tmux_.SendKeys({"Enter"});
  ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
}

// Esc and Alt+letter share their first byte, so Esc is sent apart and its
// effect waited for before the next key.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalEditor,
    testing::Values(
        EditCase{"InsertAtHome", {{{"abc"}, "abc", 3}, {{"Home", "IC", "x"}, "xabc", 1}}},
        EditCase{"OverwriteAtHome", {{{"abc", "Home", "x"}, "xbc", 1}}},
        EditCase{"RightEndsInsertMode", {{{"abc", "Home", "IC", "Right", "x"}, "axc", 2}}},
        EditCase{"HomeAndEnd",
                 {{{"abc", "Home"}, "abc", 0}, {{"End"}, "abc", 3}, {{"Left", "Left"}, "abc", 1}}},
        EditCase{"LeftStopsAtTheStart", {{{"a", "Home", "Left", "x"}, "x", 1}}},
        EditCase{"CtrlEndDeletesToTheEnd", {{{"abc", "Left", "Left", "C-End"}, "a", 1}}},
        EditCase{"EscErases", {{{"abc"}, "abc", 3}, {{"Escape"}, "", 0}, {{"d"}, "d", 1}}},
        EditCase{"BackspaceDeletesBackwards", {{{"abc", "Left", "BSpace"}, "ac", 1}}},
        EditCase{"BackspaceAtTheStartDeletesForwards", {{{"abc", "Home", "BSpace"}, "bc", 0}}},
        EditCase{"BackspaceOnNothingDoesNothing", {{{"BSpace", "x"}, "x", 1}}},
        EditCase{"DelDeletesAtThePosition", {{{"abc", "Home", "DC"}, "bc", 0}, {{"End", "DC"}, "bc", 2}}},
        EditCase{"RightAtTheEndTypesABlank", {{{"ab", "Right", "x"}, "ab x", 4}}},
        EditCase{"TabToTheNextMultipleOfEight",
                 {{{"Tab", "x"}, "        x", 9}, {{"Home", "abc", "Tab"}, "abc     x", 8}}},
        EditCase{"WordLeftAndRight",
                 {{{"one two3  four"}, "one two3  four", 14},
                  {{"C-Left"}, "one two3  four", 10},
                  {{"C-Left"}, "one two3  four", 4},
                  {{"C-Left"}, "one two3  four", 0},
                  {{"C-Right"}, "one two3  four", 4},
                  {{"C-Right"}, "one two3  four", 10},
                  {{"C-Right"}, "one two3  four", 14}}},
        EditCase{"KeysThatChangeNothing", {{{"ab", "Up", "Down", "PPage", "F1", "M-a", "c"}, "abc", 3}}},
        EditCase{"CtrlHomeDoesNotMove", {{{"abc", "C-Home", "S-F1", "x"}, "abcx", 4}}}),
    EditCaseName);

// An entry that passes column 80 goes on at column 1 of the next row, and
// the cursor after column 80 stands there too.
TEST_F(Terminal, LongEntryContinuesOnTheNextRow) {
  const std::string fill(62, 'x');  // columns 19 to 80
  tmux_.SendText(fill);
  ExpectScreen(MainMenuRows(fill), Cursor{15, 1, true});
  tmux_.SendKeys({"yz"});
  Rows wrapped = MainMenuRows(fill);
  wrapped[14] = "yz";
  ExpectScreen(wrapped, Cursor{15, 3, true});
  tmux_.SendKeys({"BSpace", "BSpace", "BSpace"});
  ExpectScreen(MainMenuRows(fill.substr(1)), Cursor{14, 80, true});
  tmux_.SendKeys({"Enter"});
  ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
}

// A terminal that shrinks and grows back gets the whole screen again,
// with what was typed while it was small, which it never showed.
TEST_F(Terminal, ScreenComesBackAfterAResize) {
  tmux_.SendKeys({"ab"});
  ASSERT_TRUE(ExpectScreen(MainMenuRows("ab"), Cursor{14, kPromptColumn + 2, true}));
  tmux_.Resize(60, 12);
  Screen small;
  EXPECT_TRUE(tmux_.WaitFor([](const Screen& s) { return s.rows.size() == 12; }, Tmux::kWait, &small))
      << small;
  tmux_.SendKeys({"c"});
  EXPECT_TRUE(tmux_.WaitFor([](const Screen& s) { return s.cursor.column == kPromptColumn + 3; }, Tmux::kWait,
                            &small))
      << small;
  tmux_.Resize(80, 25);
  ExpectScreen(MainMenuRows("abc"), Cursor{14, kPromptColumn + 3, true});
  tmux_.SendKeys({"Enter"});
  ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
  QuitFromMainMenu();
}

// Rows 1 to 24 scroll; row 25, here the function-key row, stays.
TEST_F(Terminal, ScrollingLeavesRow25) {
  tmux_.SendKeys({"C-t"});
  Rows withRow = MainMenuRows();
  withRow[24] = FunctionKeyRow();
  ASSERT_TRUE(ExpectScreen(withRow, Cursor{14, kPromptColumn, true}));
  tmux_.SendKeys({"1,2", "Enter", "1,2", "Enter", "1,2", "Enter", "1,2", "Enter"});
  // Four rejections of three rows each and the prompt: 26 rows, two scrolled away.
  Rows written = MainMenuRows();
  written.resize(13);
  for (int i = 0; i < 4; ++i) {
    written.push_back(kMenuPrompt + " 1,2");
    written.push_back("");
    written.push_back("Ricominciare da capo");
  }
  written.push_back(kMenuPrompt);
  Rows scrolled(written.begin() + 2, written.end());
  scrolled.push_back(FunctionKeyRow());
  ExpectScreen(scrolled, Cursor{24, kPromptColumn, true});
}

// After the trap is armed a failing input clears the screen for the main
// menu; from a shape calculation too, not for the shape menu.
TEST_F(Terminal, TrappedErrorsLeadToTheMainMenu) {
  TypeLines({"3", "100", "2", "1", "0"});
  ASSERT_TRUE(ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true}));
  TypeLines({"1", "3", "10", "1", "0.1"});
  ASSERT_TRUE(ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true}));
  QuitFromMainMenu();
}

TEST_F(Terminal, FunctionKeyRowSurvivesAClear) {
  tmux_.SendKeys({"C-t"});
  Rows withRow = MainMenuRows();
  withRow[24] = FunctionKeyRow();
  ExpectScreen(withRow, Cursor{14, kPromptColumn, true});
  // The menu is cleared and drawn again; the row stays.
  tmux_.SendKeys({"x"});
  Rows typed = MainMenuRows("x");
  typed[24] = FunctionKeyRow();
  ExpectScreen(typed, Cursor{14, kPromptColumn + 1, true});
  tmux_.SendKeys({"Enter"});
  ExpectScreen(withRow, Cursor{14, kPromptColumn, true});
  tmux_.SendKeys({"C-t"});
  ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true});
  QuitFromMainMenu();
}

// The function-key row is the program's: "0" clears the screen and ends, and
// the row goes from the terminal with the rest (the shell's lines follow on
// a blank screen).
TEST_F(Terminal, FunctionKeyRowGoesAtTheEnd) {
  tmux_.SendKeys({"C-t"});
  Rows withRow = MainMenuRows();
  withRow[24] = FunctionKeyRow();
  ExpectScreen(withRow, Cursor{14, kPromptColumn, true});
  QuitFromMainMenu();
}

// One calculation of each kind, a line typed and sent with its Enter at a
// time; then the result screen, and the menu after the continue key. Any
// key that gives a character continues, F1 included; PgUp is no key there,
// so the a after it continues, and is not typed at the menu.
struct Calculation {
  const char* name;
  std::vector<std::string> lines;
  Rows results;
  std::vector<std::string> continueKeys;
  Rows menuAfter;
};

void PrintTo(const Calculation& c, std::ostream* out) { *out << c.name; }

class TerminalCalculation : public Terminal, public testing::WithParamInterface<Calculation> {};

std::string CalculationName(const testing::TestParamInfo<Calculation>& info) { return info.param.name; }

TEST_P(TerminalCalculation, ShowsResultsThenItsMenu) {
  const Calculation& c = GetParam();
  TypeLines(c.lines);
  ASSERT_TRUE(ExpectScreen(c.results, Cursor{21, 1, false}));
  tmux_.SendKeys(c.continueKeys);
  ASSERT_TRUE(ExpectScreen(c.menuAfter));
  if (c.menuAfter == ShapeMenuRows()) {
    tmux_.SendKeys({"0", "Enter"});
    ASSERT_TRUE(ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true}));
  }
  QuitFromMainMenu();
}

Rows ShapeScreen(const std::string& choice, std::initializer_list<std::pair<int, std::string>> rows) {
  Rows screen = ShapeMenuRows();
  screen[5] = kMenuPrompt + " " + choice;
  for (const auto& [row, text] : rows) screen[static_cast<std::size_t>(row - 1)] = text;
  screen[19] = kContinueRow;
  return screen;
}

const Rows kShortCoilResults = RowsWith({{1, " Valore induttanza in micro Henry (> 20uH) ? 100"},
                                         {2, " Valore diametro supporto in cm (max 3 l) ? 2"},
                                         {3, " Lunghezza desiderata (max  2  cm)? 1"},
                                         {4, " Diametro del filo smaltato in mm ? 0.5"},
                                         {6, " Numero di spire totali  69"},
                                         {7, " Lunghezza consigliata  10  mm"},
                                         {8, " Numero  3  strati da  20  spire + le restanti."},
                                         {20, kContinueRow}});

const Rows kMultilayerResults = RowsWith({{1, " Valore induttanza in micro Henry (> 20uH) ? 1000"},
                                          {2, " Valore diametro supporto in cm ? 2"},
                                          {3, " Lunghezza desiderata (max  3  cm)? 3"},
                                          {4, " Diametro del filo smaltato in mm ? 0.5"},
                                          {6, " Numero spire totali  298"},
                                          {7, " Lunghezza consigliata  30  mm"},
                                          {8, " Numero  4  strati da  60  spire + le restanti"},
                                          {20, kContinueRow}});

INSTANTIATE_TEST_SUITE_P(
    Kinds, TerminalCalculation,
    testing::Values(
        Calculation{"ShortCoil", {"3", "100", "2", "1", "0.5"}, kShortCoilResults, {"x"}, MainMenuRows()},
        // The keys that give nothing are ignored by the continue prompt; "a" continues.
        Calculation{"Multilayer",
                    {"2", "1000", "2", "3", "0.5"},
                    kMultilayerResults,
                    {"PPage", "NPage", "C-PPage", "BTab", "M-1", "M--", "a"},
                    MainMenuRows()},
        Calculation{"SameLengthShape",
                    {"1", "1", "10", "1"},
                    ShapeScreen("1", {{7, " Valore induttanza in micro Henry ? 10"},
                                      {8, " Valore diametro supporto in cm ? 1"},
                                      {10, "Totale spire  39"},
                                      {11, "Diametro filo smaltato  .26  mm"}}),
                    {"F1"},
                    ShapeMenuRows()},
        Calculation{"DoubleLengthShape",
                    {"1", "2", "10", "1"},
                    ShapeScreen("2", {{7, " Valore induttanza in micro Henry ? 10"},
                                      {8, " Valore diametro supporto in cm ? 1"},
                                      {10, "Totale spire  50"},
                                      {11, "Diametro filo smaltato  .4  mm"}}),
                    {"Enter"},
                    ShapeMenuRows()},
        Calculation{"ChosenLengthShape",
                    {"1", "3", "10", "1", "2"},
                    ShapeScreen("3", {{7, " Valore induttanza in micro Henry ? 10"},
                                      {8, " Valore diametro supporto in cm ? 1"},
                                      {9, " Lunghezza desiderata (min d/2 max 10d) in cm ? 2"},
                                      {11, "Spire totali  50"},
                                      {12, "diametro del filo  .4  mm"}}),
                    {"0"},
                    ShapeMenuRows()}),
    CalculationName);

// Typed ahead in one burst: the first line with a literal CR, the rest pasted.
TEST_F(Terminal, PastedLinesAreTakenInOrder) {
  tmux_.SendText("3\r");
  tmux_.Paste("100\n2\n1\n0.5\n");
  ASSERT_TRUE(ExpectScreen(kShortCoilResults, Cursor{21, 1, false}));
  tmux_.SendKeys({"x"});
  ASSERT_TRUE(ExpectScreen(MainMenuRows(), Cursor{14, kPromptColumn, true}));
  QuitFromMainMenu();
}

TEST_F(Terminal, InterruptAtAPrompt) {
  // The cursor goes to the end of the entry before the text.
  tmux_.SendKeys({"12", "Home"});
  ExpectScreen(MainMenuRows("12"), Cursor{14, kPromptColumn, true});
  tmux_.SendKeys({"C-c"});
  Rows interrupted = MainMenuRows("12*Interruzione*");
  interrupted[14] = "Premere un tasto per tornare al sistema";
  ASSERT_TRUE(ExpectScreen(interrupted, Cursor{15, 40, false}));
  // Keys during the pause are dropped; keep pressing until one is taken.
  EXPECT_EQ(tmux_.PressUntilExit("x"), std::optional<int>(130));
  Screen last;
  EXPECT_TRUE(tmux_.WaitFor([&](const Screen& s) { return s.cursor.visible; }, Tmux::kWait, &last)) << last;
  EXPECT_EQ(last.Row(14), kMenuPrompt + " 12*Interruzione*");
  EXPECT_EQ(last.Row(15), "Premere un tasto per tornare al sistema");
  ExpectTerminalGivenBack();
}

// An overflow before any calculation has armed the trap: the report, an
// empty row, the key wait, and the error's number as the status. The
// question of the key wait shows only after the pause, and the first key
// typed once it shows ends the program.
TEST_F(Terminal, ErrorReportAndKeyWait) {
  tmux_.SendKeys({"2", "Enter"});
  WaitForNextPrompt(14, kMenuPrompt);
  tmux_.SendKeys({"1", "Enter"});
  WaitForNextPrompt(1, "");
  tmux_.SendKeys({"3E38", "Enter"});
  const std::regex report(
      "Overflow nel riga Manca il numero di riga in modulo RUROVI   all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}");
  Screen shown;
  ASSERT_TRUE(
      tmux_.WaitFor([](const Screen& s) { return s.Row(7) == "Premere un tasto per tornare al sistema"; },
                    Tmux::kWait, &shown))
      << shown;
  EXPECT_EQ(shown.Row(1), " Valore induttanza in micro Henry (> 20uH) ? 1");
  EXPECT_EQ(shown.Row(2), " Valore diametro supporto in cm ? 3E38");
  EXPECT_EQ(shown.Row(3), " Lunghezza desiderata (max");
  EXPECT_EQ(shown.Row(4).size(), 80u) << shown;
  EXPECT_TRUE(std::regex_match(shown.Row(4) + shown.Row(5), report)) << shown;
  EXPECT_EQ(shown.Row(6), "");
  EXPECT_FALSE(shown.cursor.visible);
  tmux_.SendKeys({"y"});
  EXPECT_EQ(tmux_.WaitForExit(), std::optional<int>(6));
  Screen after;
  EXPECT_TRUE(tmux_.WaitFor([&](const Screen& s) { return s.cursor.visible; }, Tmux::kWait, &after)) << after;
  EXPECT_EQ(after.Row(7), "Premere un tasto per tornare al sistema");
  ExpectTerminalGivenBack();
}

// An escape sequence longer than any key is dropped whole: none of it
// reaches the entry.
TEST_F(Terminal, AnOverlongEscapeSequenceIsDropped) {
  tmux_.SendText("\x1b[" + std::string(97, '1') + "~");
  tmux_.SendKeys({"x"});
  ExpectScreen(MainMenuRows("x"), Cursor{14, kPromptColumn + 1, true});
  tmux_.SendKeys({"BSpace", "0", "Enter"});
  EXPECT_EQ(tmux_.WaitForExit(), std::optional<int>(0));
}

}  // namespace
