// The console's control events on Windows, as far as the byte input shares
// them: the event that wakes its wait, the resizes it finds among the
// console's input records, and Ctrl+Break, which it reads as a key.
#pragma once

// The handle (a HANDLE) that is set when a control event has been recorded;
// null while no handler is installed.
void* SignalWakeEvent();

// Records a new size of the console's buffer, for the next wait.
void RecordResize();

// Takes a Ctrl+Break that the control handler has recorded: true once for
// each, to be read as the interrupt key.
bool TakeBreak();
