// The natural logarithm in double precision, computed here rather than taken
// from the platform's mathematical library: every platform (the page and
// every processor) gives the same bits, and the program needs no such library.
#pragma once

// ln x, within one unit in the last place; ln 0 is minus infinity, ln of
// infinity infinity, and a value below 0 or not a number gives not a number.
double NaturalLogarithm(double x);
