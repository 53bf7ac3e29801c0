// The drawing of the screen model on a terminal with ECMA-48 sequences: the
// renderer keeps a copy of what the terminal shows and writes only what
// changed, one write per frame.
#pragma once

// Sets the scrolling region and hides the cursor, after reading the
// terminal's size again; the next draw draws the whole screen.
void TakeTerminalOutput();

// Brings the terminal up to date with the screen model: only what changed,
// the cursor, and one bell for each beep. Nothing while the terminal is away.
// Draws through the draw step that a test has set, else with DrawFrame.
void DrawScreen();
void DrawFrame();

// The seam for tests: a step that DrawScreen calls in place of DrawFrame (it
// may call DrawFrame itself, to look at every frame drawn); nullptr gives
// DrawScreen its own step again.
using DrawStep = void (*)();
void SetDrawStep(DrawStep step);

// The same for the last frame before the terminal is given back: the cursor,
// which the giving back shows, is not hidden first.
void DrawLastScreen();

// Forgets what the terminal shows: the state at the start.
void ResetRenderer();
