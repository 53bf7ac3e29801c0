// The usage lines and the help of the command line.
#pragma once

#include <string_view>

// The batch line offers no text format because its rows come out as records, in csv or json. The
// text ends with its own line feed, so another text can follow it directly.
inline constexpr std::string_view kUsage =
    "Usage: rurovi [-h | --help] [-V | --version]\n"
    "       rurovi calc KIND [--inductance UH] [--diameter CM] [--length CM]\n"
    "                        [--wire MM] [--format text|csv|json]\n"
    "       rurovi calc --batch FILE [--format csv|json]\n";

// The leading line feed leaves a blank line when this text follows kUsage. Lines stay below 80
// characters so that they do not wrap on an 80-column terminal. The two signal statuses agree:
// Ctrl+C is signal 2, and 128 + 2 is the 130 listed for it; a termination by signal 15 gives 143.
inline constexpr std::string_view kHelp =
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

// Nothing ties this text to the code, so it has to be changed by hand along with it. The field
// list repeats the csv header in the same order, the copper at 20 C is kCopperResistivity, and the
// 4 digits come from SetFourDigits. Of the error numbers, the arithmetic raises 5 for the root of
// a negative value, 6 for an overflow or 0 / 0, and 11 for any other division by 0.
inline constexpr std::string_view kCalcHelp =
    "\n"
    "rurovi calc KIND computes one coil with the statements of the screens:\n"
    "  shape1      single layer, as long as the diameter: --inductance, --diameter\n"
    "  shape2      single layer, twice as long as the diameter: the same two\n"
    "  shape3      single layer of a chosen length: also --length\n"
    "  multilayer  multilayer coil: --inductance, --diameter, --length, --wire\n"
    "  short       short coil of one or more layers: the same four\n"
    "\n"
    "  --inductance UH, --diameter CM, --length CM, --wire MM, or --name=VALUE:\n"
    "                values read as a prompt reads them (blanks ignored, E and D\n"
    "                exponents, &H and &O), rounded to single precision\n"
    "  --format F    text (the screen's result lines, the default), csv or json\n"
    "  --batch FILE  rows of kind,inductance,diameter,length,wire under that\n"
    "                header (- for the standard input; # comments and blank lines\n"
    "                ignored), one csv line (the default) or json object each\n"
    "\n"
    "csv and json fields: row, kind, inductance_uH, diameter_cm, length_cm,\n"
    "wire_mm, turns, wire_diameter_mm, winding_length_mm, full_layers,\n"
    "wire_length_m and resistance_ohm (the wire that the winding takes, of\n"
    "annealed copper at 20 C, to 4 significant digits), error_number, error.\n"
    "\n"
    "Exit status: 0 for results; 2 for a bad command line or value; the number\n"
    "of a run-time error (5, 6, 9, 11), its message on the standard error; 66\n"
    "for a file that cannot be read; 1 when the results cannot be written. A\n"
    "batch goes on past a failing row and ends with the status of the first.\n";
