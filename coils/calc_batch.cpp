/*
 * Computes a csv file of coils row by row. RunBatch checks the header and hands the other lines to
 * RunRow, which turns a row into one record in `out`, either results or an error message; Flush
 * writes the records in blocks. A failing row does not stop the batch, but a wrong header or a
 * failed read or write does.
 */
#include "coils/calc_batch.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "coils/batch_reader.h"
#include "coils/calc_reports.h"
#include "coils/coil_kinds.h"
#include "coils/kind_inputs.h"
#include "coils/shown_text.h"
#include "console/exit_status.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

namespace {

// In the order of the header's columns after the kind, since RunRow pairs cell input + 1 with name
// `input`.
constexpr const char* kCellNames[kCoilInputs] = {"inductance", "diameter", "length", "wire"};
constexpr std::string_view kBatchHeader = "kind,inductance,diameter,length,wire";

// A batch: the rows of the file one at a time, each result written as it
// comes through a buffer of fixed size.
struct Batch {
  std::string_view name;
  OutputFormat format;
  LineReader reader;
  std::string out;
  std::vector<std::string> cells;
  CoilResults results;
  int status = kExitSuccess;
  bool headerRead = false;
};

bool Flush(Batch& b) {
  const bool written = WriteAllBytes(kStandardOutput, b.out);
  // Emptied even when the write failed, so the caller has to stop on false.
  b.out.clear();
  return written;
}

// Applies before the header too. Skipped lines still count in lineNumber, so messages give the
// line's place in the file.
bool IsSkipped(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return text.empty() || text.front() == '#';
}

void Failed(Batch& b, int status) {
  // The first failure decides the exit status; later rows, good or bad, leave it alone.
  if (b.status == kExitSuccess) b.status = status;
}

// A row refused before it is computed.
void BadRow(Batch& b, std::string_view kind, const std::string& message) {
  const std::string shownKind = Shown(kind);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.error = message;
  AppendRecord(b.out, b.format, record);
  Failed(b, kExitUsage);
}

void RunRow(Batch& b, std::string_view line) {
  if (!SplitCells(line, b.cells)) return BadRow(b, "", "a quoted cell is not closed");
  const std::string_view kindCell = b.cells[0];
  // Must come before the loop below, which reads cells 1 to kCoilInputs without a check of its
  // own.
  if (b.cells.size() != 1 + kCoilInputs) {
    return BadRow(b, kindCell, "the row has " + std::to_string(b.cells.size()) + " cells, not 5");
  }
  const CoilKindInfo* kind = KindNamed(Trimmed(kindCell));
  if (kind == nullptr) return BadRow(b, kindCell, "unknown kind " + Quoted(kindCell));
  std::optional<std::string_view> given[kCoilInputs];
  for (int input = 0; input < kCoilInputs; ++input) {
    const std::string_view cell = b.cells[static_cast<std::size_t>(input) + 1];
    // A cell of blanks counts as not given, while one with content is passed on with its blanks.
    if (!Trimmed(cell).empty()) given[input] = cell;
  }
  CoilInputs inputs;
  if (auto refused = ReadInputs(*kind, given, kCellNames, inputs)) return BadRow(b, kindCell, *refused);
  const std::string shownKind = Shown(kindCell);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.kind = kind;
  record.inputs = &inputs;
  std::string message;
  try {
    RunCalculation(kind->kind, inputs, b.results);
    // Set only once the calculation has returned. b.results is reused from row to row, so after an
    // error the record must not point to it.
    record.results = &b.results;
  } catch (const RunTimeError& error) {
    // `message` is declared outside the try block because the record is still to be written after
    // the handler ends.
    message = MessageOf(error.number);
    record.errorNumber = error.number;
    record.error = message;
    Failed(b, ExitForError(error.number));
  }
  AppendRecord(b.out, b.format, record);
}

int Unreadable(std::string_view name, int error) {
  WriteAllBytes(kStandardError, "rurovi: cannot read " + Quoted(name) + ": " + std::strerror(error) + "\n");
  return kExitUnreadable;
}

}  // namespace

int RunBatch(std::string_view name, OutputFormat format) {
  int fd = kStandardInput;
  if (name != "-") {
    fd = OpenFileForReading(std::string(name).c_str());
    if (fd < 0) return Unreadable(name, errno);
  }
  Batch b;
  b.name = name;
  b.format = format;
  b.reader.fd = fd;
  constexpr std::size_t kFlushAt = 1 << 16;
  b.out.reserve(kFlushAt + 4096);
  std::string_view line;
  while (NextLine(b.reader, line)) {
    if (IsSkipped(line)) continue;
    if (!b.headerRead) {
      // Compared character by character: another order, a blank or a capital is refused, as the
      // cells are later taken by position.
      if (line != kBatchHeader) {
        return Refuse(Quoted(name) + " line " + std::to_string(b.reader.lineNumber) +
                      ": the header must be " + std::string(kBatchHeader));
      }
      b.headerRead = true;
      if (format == OutputFormat::Csv) b.out = CsvHeader();
      continue;
    }
    RunRow(b, line);
    if (b.out.size() >= kFlushAt && !Flush(b)) return Unwritable();
  }
  if (fd != kStandardInput) CloseFile(fd);
  // Written before the read error is looked at, so the rows computed up to a failed read still
  // come out.
  if (!Flush(b)) return Unwritable();
  // NextLine returns false both at the end and on a failure; `error` tells them apart. A failed
  // read outranks the status of the rows.
  if (b.reader.error != 0) return Unreadable(name, b.reader.error);
  // Reached when the input is empty or holds nothing but blank lines and comments.
  if (!b.headerRead) return Refuse(Quoted(name) + " has no header " + std::string(kBatchHeader));
  return b.status;
}
