// The results of the command line in csv and json: one fixed set of fields
// for every kind, each number as the screen shows it but in the standard
// number syntax (0.26 for .26), the wire figures to 4 significant digits.
#pragma once

#include <string>
#include <string_view>

#include "coils/coil_kinds.h"

enum class OutputFormat { Text, Csv, Json };

// One calculation, or one batch row that failed.
struct ResultRecord {
  std::string_view kindAsWritten;
  long row = 0;                          // the batch row's line number; 0 for one calculation
  const CoilKindInfo* kind = nullptr;    // null for a row whose kind is unknown
  const CoilInputs* inputs = nullptr;    // null when the inputs were not read
  const CoilResults* results = nullptr;  // null when the calculation failed
  int errorNumber = 0;                   // a run-time error's number
  std::string_view error;                // the failure's message (UTF-8); empty on success
};

// The csv header line, ended by a line feed.
std::string_view CsvHeader();

// Appends the record as one csv line or one json object, ended by a line feed.
void AppendRecord(std::string& out, OutputFormat format, const ResultRecord& record);
