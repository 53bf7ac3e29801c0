// calc --batch: the rows of a csv file, each computed and written as it is read.
#pragma once

#include <string_view>

#include "cli/result_formats.h"

// Runs the batch in file `name` (- for the standard input), writing csv or
// json; returns the exit status: 0, or the status of the first failing row.
int RunBatch(std::string_view name, const OutputForm& form);
