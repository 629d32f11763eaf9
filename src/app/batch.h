#pragma once

// True when the command line asks for a batch run (no window).
bool isBatchCommand(int argc, char *argv[]);
// Runs it: 0 on success, 1 when a file cannot be read or written, 2 for bad
// arguments. Needs no display.
int runBatch(int argc, char *argv[]);
