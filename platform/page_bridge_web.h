// The web page's side of the platform: what the page (web/page.js) gives a
// running module, as calls into its `page` object. The page keeps the keys
// typed, shows the output in its terminal widget, and hands a calculation
// the text of its batch.
#pragma once

#include <cstddef>

// Waits, letting the page run, until keys have been typed, an event has
// come, or `milliseconds` have passed (-1: no limit): 0, 1 or 2.
int PageWaitForKeys(int milliseconds);

// Moves at most `size` typed bytes into `buffer`; their count.
std::size_t PageTakeKeys(unsigned char* buffer, std::size_t size);

// True while typed bytes wait.
bool PageKeysWaiting();

// Forgets the typed bytes.
void PageDiscardKeys();

// Hands the page bytes written to descriptor `fd` (1 or 2).
void PageWrite(int fd, const char* bytes, std::size_t size);

// Moves at most `size` bytes of the standard input into `buffer`; 0 at its end.
std::size_t PageReadInput(char* buffer, std::size_t size);

// True when the page runs this module in its terminal.
bool PageIsTerminal();

// True once after the terminal widget has changed its size.
bool PageTakeResize();

// The terminal widget's rows and columns.
int PageRows();
int PageColumns();

// Tells the page that the program has given its terminal back for good.
void PageProgramEnded();
