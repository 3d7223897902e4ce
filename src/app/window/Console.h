#pragma once
// The terminal the program was started from: where its messages go, and its requests to end.

/// Connects standard output and standard error to the console the program was started from,
/// where the system gives a windowed program none of its own (Windows); where they already lead
/// somewhere (a terminal, a file, a pipe) it changes nothing.
void attachStartingConsole();

/// From now on, a request from the terminal to end the program (SIGINT, SIGTERM and SIGHUP on
/// Linux, Ctrl-C and Ctrl-Break in a Windows console) calls note with that signal's number and
/// lets the program go on: note must only set a flag, which the program reads at a safe point.
void onEndRequest(void (*note)(int signal));
