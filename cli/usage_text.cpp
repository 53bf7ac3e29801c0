/*
 * Builds the usage lines and the two help texts as strings and leaves the writing to the caller.
 * Inputs, kinds and result fields are read from their tables, so an entry added there shows up
 * here by itself, while the prose, the output options and the exit statuses are literals to be
 * kept in step by hand. UsageText opens both helps. Lists pass through AppendWrapped, with
 * sentences first cut into items by Words.
 */
#include "cli/usage_text.h"

#include <string_view>
#include <vector>

#include "cli/batch_columns.h"
#include "cli/calc_inputs.h"
#include "cli/coil_kinds.h"
#include "cli/result_fields.h"

namespace {

// A line may fill 79 columns, which leaves the last one of an 80-column terminal free.
constexpr std::size_t kWidth = 79;

// `first`, then the items, each line broken before an item that would pass
// the width and the next started after `indent` blanks.
void AppendWrapped(std::string& out, std::string_view first, const std::vector<std::string>& items,
                   std::size_t indent) {
  // `first` is written as it is, without a check against the width. Columns are counted in bytes,
  // so the count holds for ASCII texts.
  out += first;
  std::size_t column = first.size();
  for (const std::string& item : items) {
    // The 1 is the blank before the item: at column 70 an item of 8 characters ends at 79 and
    // stays, one of 9 would end at 80 and moves down. The second condition keeps an item beside a
    // short `first`, since a break there would gain no room. An item longer than a whole line is
    // not split and passes the width.
    if (column + 1 + item.size() > kWidth && column > indent) {
      out += '\n';
      // One blank less than the indent, because the blank put before the item supplies the last
      // one. The indent is unsigned and must be at least 1.
      out.append(indent - 1, ' ');
      column = indent - 1;
    }
    out += ' ';
    out += item;
    column += 1 + item.size();
  }
  out += '\n';
}

// Words of a sentence as items.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  // Two blanks in a row yield an empty word, which AppendWrapped turns back into an extra blank;
  // CalcHelpText relies on this for its --batch entry. A blank at the very end yields no word.
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    words.emplace_back(text.substr(0, space));
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return words;
}

// Filled at program start, so UsageText must not be called from the initializer of a global in
// another source file.
const std::vector<std::string> kOutputOptions = {"[--format text|csv|json]", "[--csv-separator ,|;]"};

}  // namespace

std::string UsageText() {
  std::string usage = "Usage: rurovi [-h | --help] [-V | --version]\n";
  std::vector<std::string> options;
  // The cast needs the CalcInput values to run from 0 to kCalcInputs - 1 without a gap.
  for (int at = 0; at < kCalcInputs; ++at) {
    const InputInfo& info = InfoOf(static_cast<CalcInput>(at));
    options.push_back(std::string("[") + info.option + " " + info.valueName + "]");
  }
  options.insert(options.end(), kOutputOptions.begin(), kOutputOptions.end());
  // The first text is 23 characters long, so its first option starts after 24, exactly where the
  // continuation lines start.
  AppendWrapped(usage, "       rurovi calc KIND", options, 24);
  // The formats are spelled out here instead of taken from kOutputOptions, because a batch has no
  // text format.
  AppendWrapped(usage, "       rurovi calc --batch FILE", {"[--format csv|json]", "[--csv-separator ,|;]"},
                24);
  return usage;
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "rurovi computes winding data for air-core cylindrical coils from the\n"
         "inductance wanted: a calculator with Italian texts on a 25 x 80 screen.\n"
         "Run without arguments on a terminal, or with a redirected standard input\n"
         "that answers its prompts, one line per prompt; with the standard output\n"
         "redirected it writes the screen as a plain byte stream.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "  -V, --version  print the version and exit\n"
         "  --             end the options (an argument after it, calc apart, is refused)\n"
         "  calc           compute from the command line or a csv file: rurovi calc --help\n"
         "\n"
         "Exit status: 0 after the choice 0 at the main menu (or the end of the\n"
         "input at the continue prompt); 2 for an unknown argument; 62 when the\n"
         "input ends at a prompt; 130 after Ctrl+C at a prompt; the error's number\n"
         "after an error report; 128 + n when ended by signal n.\n";
}

std::string CalcHelpText() {
  std::string help = UsageText();
  help += "\nrurovi calc KIND computes one coil with the statements of the screens:\n";
  for (int i = 0; i < kCoilKindCount; ++i) {
    const CoilKind& kind = kCoilKinds[i];
    std::string first = "  " + std::string(kind.name);
    // Pads to 13 characters, and the blank from AppendWrapped makes 14, the indent of the lines
    // below. The two leading blanks leave room for a name of 11 characters; a longer one would be
    // cut.
    first.resize(13, ' ');
    std::vector<std::string> inputs = Words(std::string(kind.summary) + ":");
    int named = 0;
    for (int at = 0; at < kCalcInputs; ++at) {
      const auto input = static_cast<CalcInput>(at);
      // An input must not be in both sets: it would be listed twice but counted once in `named`,
      // and the commas below would start one item late.
      if (Has(kind.needs, input)) inputs.emplace_back(InfoOf(input).option);
      if (Has(kind.mayTake, input)) inputs.push_back(std::string("[") + InfoOf(input).option + "]");
      named += Has(kind.needs | kind.mayTake, input) ? 1 : 0;
    }
    // The inputs are the last `named` items, after the words of the summary. With 5 words and 3
    // inputs, items 5 and 6 get a comma and item 7, the last, gets none.
    for (std::size_t item = inputs.size() - static_cast<std::size_t>(named); item + 1 < inputs.size();
         ++item) {
      inputs[item] += ',';
    }
    AppendWrapped(help, first, inputs, 14);
  }
  help +=
      "\n"
      "  --NAME VALUE or --NAME=VALUE: values read as a prompt reads them (blanks\n"
      "                ignored, E and D exponents, &H and &O), rounded to single\n"
      "                precision; --wire also takes a gauge, 24awg or 30swg;\n"
      "                --turns a positive whole number\n"
      "  --format F    text (the screen's result lines, then the winding's, the\n"
      "                default), csv or json\n"
      "  --csv-separator ;  csv cells separated by ; with a decimal comma\n";
  // The two blanks after FILE matter: they leave an empty word that brings "rows" to column 16,
  // the indent of the lines that follow.
  std::vector<std::string> batch = Words(
      "--batch FILE  rows under a header such as " + BatchHeaderExample() +
      " (- for the standard input; # comments and blank lines ignored; columns may also have the output's "
      "names, and a header separated by ; reads decimal commas), one csv line (the default) or json object "
      "each");
  std::string first = "  " + batch.front();
  batch.erase(batch.begin());
  AppendWrapped(help, first + " " + batch.front(), {batch.begin() + 1, batch.end()}, 16);
  help += "\ncsv and json fields:\n";
  for (int i = 0; i < kResultFieldCount; ++i) {
    std::string name = std::string("  ") + kResultFields[i].name;
    name.resize(std::max<std::size_t>(name.size() + 1, 25), ' ');
    // The name is padded to 24 characters and AppendWrapped adds the 25th, so the meanings line
    // up. A name that already fills 24 or more is not cut: it grows by one blank, loses it again
    // here, and is followed by the single blank of AppendWrapped.
    AppendWrapped(help, name.substr(0, name.size() - 1), Words(kResultFields[i].meaning), 25);
  }
  help +=
      "\n"
      "Exit status: 0 for results; 2 for a bad command line or value; the number\n"
      "of a run-time error (5, 6, 9, 11), its message on the standard error; 66\n"
      "for a file that cannot be read; 1 when the results cannot be written; 7\n"
      "when memory runs out. A batch goes on past a failing row and ends with the\n"
      "status of the first.\n";
  return help;
}
