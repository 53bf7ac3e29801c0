// The results of calc as text, csv or json, all from the table of fields:
// one fixed set of fields for every kind, each number as the screen shows it
// but in the standard number syntax (0.26 for .26).
#pragma once

#include <string>

#include "cli/result_fields.h"

enum class OutputFormat { Text, Csv, Json };

struct OutputForm {
  OutputFormat format = OutputFormat::Text;
  // Between csv cells: ',' or ';', with a decimal comma in the numbers for ';'.
  char separator = ',';
};

// The csv header line, ended by a line feed.
std::string CsvHeader(char separator);

// Appends the record as one csv line or one json object, ended by a line
// feed, or as text: the screen's result lines, then a line for each group
// of the fields that the text shows.
void AppendRecord(std::string& out, const OutputForm& form, const ResultRecord& record);
