// The keys: the one way to the next key, from the keyboard or from a
// redirected standard input.
#pragma once

#include "console/code_place.h"
#include "console/keys.h"

struct KeyPress {
  Key key;
  bool endOfInput = false;     // the standard input has ended
  bool fromStream = false;     // a byte of redirected input, with its Ctrl meaning
  bool followsReturn = false;  // a redirected byte that comes right after a 13
};

// The next key, in the order typed: from the key source that a test has
// set, else ReadTypedKey. The line editor and the key wait read through it.
KeyPress ReadKey();

// The keyboard or the redirected input: pending signals are handled first;
// the screen is drawn whenever no input is waiting; then a key is read and
// decoded.
KeyPress ReadTypedKey();

// The seam for tests: a source that ReadKey takes its keys from (it may call
// ReadTypedKey itself, to look at each key the program reads); nullptr gives
// ReadKey its own source again.
using KeySource = KeyPress (*)();
void SetKeySource(KeySource source);

// Waits for one key press and returns its character: 0 for the keys that give
// no character but still end the wait; keys that give nothing are passed over.
// At the end of a redirected input the program ends with status 0.
unsigned char WaitKey(CodePlace where);

// Waits for the terminal's answers while they are still due, taking them,
// so that none reaches the shell as typed text after the end; keys that
// come meanwhile are dropped. Nothing once the answers have come or their
// time is past, nor while the terminal is away.
void AwaitTerminalAnswers();

// Forgets every key typed and not yet read.
void DiscardTypedKeys();
