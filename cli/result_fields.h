// The fields of calc's results, one table: each field's name (the csv
// column and the json key), what it means (for the help) and how it is
// filled from one calculation or one failed batch row. The csv header, the
// json objects, the text lines after the screen's and the help's list all
// come from it.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/coil_kinds.h"

// One calculation, or one batch row that failed.
struct ResultRecord {
  std::string_view kindAsWritten;
  long row = 0;                          // the batch row's line number; 0 for one calculation
  const CoilKind* kind = nullptr;        // null for a row whose kind is unknown
  const CoilInputs* inputs = nullptr;    // null when the inputs were not read
  const CoilResults* results = nullptr;  // null when the calculation failed
  int errorNumber = 0;                   // a run-time error's number
  std::string_view error;                // the failure's message (UTF-8); empty on success
};

// A field's value: a number in the standard number syntax, a text, or
// nothing (an empty cell, null).
struct FieldValue {
  enum Type { None, Number, Text } type = None;
  char number[40];
  std::size_t length = 0;
  std::string_view text;
};

struct ResultField {
  const char* name;
  const char* meaning;
  void (*fill)(const ResultRecord& record, FieldValue& value);
  // In the text output: the line after the screen's lines that shows it
  // (from 1; 0 for none), with the words before its value and after it.
  int textLine;
  const char* textBefore;
  const char* textAfter;
};

extern const ResultField kResultFields[];
extern const int kResultFieldCount;

// The field named `name`, or null.
const ResultField* FieldNamed(std::string_view name);

// A float as the screen shows it, in the standard number syntax: no sign
// position, a 0 before a leading point.
void SetShown(FieldValue& value, float number);
