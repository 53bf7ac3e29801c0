/*
 * Computes a batch file row by row. RunBatch takes lines from NextLine, has ReadHeader map the
 * columns from the first line that is neither empty nor a comment, and hands the later ones to
 * RunRow. A row that fails becomes an error record and the batch goes on; a bad header, a failed
 * read or a failed write ends it. Records gather in `out`, which Flush writes when enough has come
 * together and at the end. The row helpers share one Batch, whose `cells` and `results` are used
 * again for each row.
 */
#include "cli/calc_batch.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/batch_columns.h"
#include "cli/batch_reader.h"
#include "cli/calc_reports.h"
#include "cli/coil_kinds.h"
#include "cli/kind_inputs.h"
#include "cli/shown_text.h"
#include "console/exit_status.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

namespace {

// The most of a line too long that its error row quotes.
constexpr std::size_t kQuotedStart = 32;

// A batch: the rows of the file one at a time, each result written as it
// comes through a buffer of fixed size.
struct Batch {
  OutputForm form;
  LineReader reader;
  BatchColumns columns;
  std::string out;
  std::vector<std::string> cells;
  CoilResults results;
  int status = kExitSuccess;
  bool headerRead = false;
};

bool Flush(Batch& b) {
  const bool written = WriteAllBytes(kStandardOutput, b.out);
  b.out.clear();
  return written;
}

bool IsSkipped(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return text.empty() || text.front() == '#';
}

void Failed(Batch& b, int status) {
  // The first failure settles the status: a refused row followed by a failed calculation still
  // ends with kExitUsage.
  if (b.status == kExitSuccess) b.status = status;
}

// A row refused before it is computed.
void BadRow(Batch& b, std::string_view kind, const std::string& message) {
  const std::string shownKind = Shown(kind);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.error = message;
  AppendRecord(b.out, b.form, record);
  Failed(b, kExitUsage);
}

// A value cell as the entry syntax reads it: with a decimal comma where the
// cells are separated by ';'.
std::string_view ValueText(Batch& b, std::string& cell) {
  // The cell is changed in place, so "0,5" becomes "0.5", and the view returned lasts only until
  // `cells` is split into again.
  if (b.columns.separator == ';') {
    for (char& c : cell) {
      if (c == ',') c = '.';
    }
  }
  return cell;
}

void RunRow(Batch& b, std::string_view line) {
  if (!SplitCells(line, b.columns.separator, b.cells)) return BadRow(b, "", "a quoted cell is not closed");
  const auto kindAt = static_cast<std::size_t>(b.columns.kind);
  // The kind is fetched with a bound check ahead of the cell count, so that the error row for a
  // short row can still name its kind.
  const std::string_view kindCell = kindAt < b.cells.size() ? std::string_view(b.cells[kindAt]) : "";
  if (static_cast<int>(b.cells.size()) != b.columns.count) {
    return BadRow(
        b, kindCell,
        "the row has " + std::to_string(b.cells.size()) + " cells, not " + std::to_string(b.columns.count));
  }
  const CoilKind* kind = KindNamed(kindCell);
  if (kind == nullptr) return BadRow(b, kindCell, "unknown kind " + Quoted(kindCell));
  GivenInputs given;
  for (int at = 0; at < kCalcInputs; ++at) {
    const int column = b.columns.inputs[at];
    if (column < 0) continue;
    std::string& cell = b.cells[static_cast<std::size_t>(column)];
    // An empty cell counts as not given, so one header can serve kinds that take different inputs.
    if (cell.empty()) continue;
    // The turns are a result of the kinds that do not take them: an output
    // read back holds them.
    const auto input = static_cast<CalcInput>(at);
    if (input == CalcInput::Turns && !Has(kind->needs | kind->mayTake, input)) continue;
    given.texts[at] = ValueText(b, cell);
  }
  CoilInputs inputs;
  if (auto refused = ReadInputs(*kind, given, inputs)) return BadRow(b, kindCell, *refused);
  const std::string shownKind = Shown(kindCell);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.kind = kind;
  record.inputs = &inputs;
  std::string message;
  try {
    RunCalculation(*kind, inputs, b.results);
    // Set only when the calculation came through: `results` is shared by the rows, and after an
    // error the record must not point to what an earlier row left there.
    record.results = &b.results;
  } catch (const RunTimeError& error) {
    message = MessageOf(error.number);
    record.errorNumber = error.number;
    record.error = message;
    Failed(b, ExitForError(error.number));
  }
  AppendRecord(b.out, b.form, record);
}

std::string TooLong(const BatchLine& line) {
  const std::size_t shown = line.text.size() < kQuotedStart ? line.text.size() : kQuotedStart;
  return "the line is longer than " + std::to_string(kLongestLine) +
         " bytes: " + Quoted(line.text.substr(0, shown)) + "...";
}

int Unreadable(std::string_view name, int error) {
  WriteAllBytes(kStandardError, "rurovi: cannot read " + Quoted(name) + ": " + std::strerror(error) + "\n");
  return kExitUnreadable;
}

// A UTF-8 byte-order mark, as a spreadsheet may write it before the header.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

int RunBatch(std::string_view name, const OutputForm& form) {
  int fd = kStandardInput;
  if (name != "-") {
    fd = OpenFileForReading(std::string(name).c_str());
    if (fd < 0) return Unreadable(name, errno);
  }
  Batch b;
  b.form = form;
  b.reader.fd = fd;
  constexpr std::size_t kFlushAt = 1 << 16;
  b.out.reserve(kFlushAt + 4096);
  BatchLine line;
  while (NextLine(b.reader, line)) {
    // The mark goes before the tests below, or a '#' or "kind" right after it would not be
    // recognised.
    if (b.reader.lineNumber == 1 && line.text.starts_with(kByteOrderMark)) {
      line.text.remove_prefix(kByteOrderMark.size());
    }
    if (!b.headerRead) {
      // Without a header no row can be read, so this ends the run, while a later line too long
      // costs only an error row.
      if (line.tooLong)
        return Refuse(Quoted(name) + " line " + std::to_string(b.reader.lineNumber) + ": " + TooLong(line));
      if (IsSkipped(line.text)) continue;
      if (auto refused = ReadHeader(line.text, b.columns)) {
        return Refuse(Quoted(name) + " line " + std::to_string(b.reader.lineNumber) + ": " + *refused);
      }
      b.headerRead = true;
      // Written as soon as the header is accepted, so a csv batch without rows still gives its
      // header line.
      if (form.format == OutputFormat::Csv) b.out = CsvHeader(form.separator);
      continue;
    }
    if (line.tooLong) {
      BadRow(b, "", TooLong(line));
    } else if (!IsSkipped(line.text)) {
      RunRow(b, line.text);
    }
    if (b.out.size() >= kFlushAt && !Flush(b)) return Unwritable();
  }
  if (fd != kStandardInput) CloseFile(fd);
  // Rows computed before a failed read are written before the failure is reported, and the status
  // of the read then outranks that of a failed row.
  if (!Flush(b)) return Unwritable();
  if (b.reader.error != 0) return Unreadable(name, b.reader.error);
  if (!b.headerRead) return Refuse(Quoted(name) + " has no header such as " + BatchHeaderExample());
  return b.status;
}
