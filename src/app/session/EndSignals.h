#pragma once
// SIGINT (Ctrl-C), SIGTERM (kill) and SIGHUP (the terminal closed) while a session file is written
// or frames are saved: the signal is noted, and the program ends at the next point where every
// file it writes is whole, with status 128 plus the signal's number.

/// From now on notes each of the three signals instead of ending at once.
void catchEndSignals();
/// The signal noted, or 0 while none came.
int caughtEndSignal();
/// Ends the program (std::exit, so that the handlers registered with atexit close the files)
/// with status 128 plus the signal's number, if one was noted; returns otherwise.
void endOnCaughtSignal();
