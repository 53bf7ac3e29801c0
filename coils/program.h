// The program: the console taken, the calculator run, the console given back.
#pragma once

// Runs rurovi on the standard streams and returns its exit status.
int RunProgram();

// Runs rurovi in this process on two redirected streams and returns the exit
// status it would end with. Every end of the program comes back here.
int RunOnStreams(int inputFd, int outputFd);
