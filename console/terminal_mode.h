// The terminal's own state: its settings (raw mode while the program owns the
// keyboard), its size, and the handing back of the terminal at a stop and at
// every end.
#pragma once

#include "console/give_back_bytes.h"

// Saves the terminal's settings for the end, once the program owns the
// terminal (else when it first takes raw mode); catches the crash signals,
// after which the terminal must still be given back.
void SaveTerminalSettings();

// Puts the keyboard terminal into raw mode. False, leaving the terminal as it
// is, while the program is not the terminal's foreground job or the change
// fails; true when done or when there is no keyboard terminal.
bool TakeRawMode();

// True while the keyboard terminal is in the program's raw mode, where a
// read gives nothing only once the terminal has hung up.
bool ReadsRawKeys();

// The state at program start: no settings saved, the erase character 127,
// the terminal not away.
void ResetTerminalMode();

// Looks whether the program still owns the keyboard terminal. One that
// another job has taken without stopping the program is given back at once,
// as at a stop, and the program is away until the terminal is its own again.
void CheckForeground();

// True while the terminal has been given back for a stop and not yet taken
// again: nothing is drawn then.
bool TerminalAway();
void SetTerminalAway(bool away);

// Reads the terminal's size again; 25 by 80 when it tells none.
void QueryTerminalSize();
int TerminalRows();
int TerminalColumns();

// The terminal's erase character (what its Backspace key sends).
unsigned char TerminalErase();

// Forgets the keys typed on the terminal and not yet read.
void DiscardTerminalInput();

// Resets the scrolling region, shows the cursor in its usual shape and
// restores the saved settings. Writes straight to the terminal; safe in a
// signal handler.
void GiveBackTerminal(GiveBack where);

// Gives the terminal back for good: the settings are forgotten and the crash
// signals get their default handling again.
void ReleaseTerminal(GiveBack where);
