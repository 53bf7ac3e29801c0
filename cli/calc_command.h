// `rurovi calc`: one calculation from the command line, or many from a csv
// file, with the screens' results on the standard output in text, csv or json.
#pragma once

// Runs the calculation that `arguments` (those after "calc") ask for and
// returns the exit status.
int RunCalcCommand(int count, const char* const* arguments);
