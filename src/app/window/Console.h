#pragma once
// The terminal the program was started from: where its messages go, and its requests to end.

/// Replaces argc and argv with the command line in UTF-8 where the system hands main its arguments
/// in another encoding (Windows gives them in its ANSI code page, which cannot hold every name);
/// elsewhere it changes nothing. The new strings live until the process ends.
void takeSystemArguments(int& argc, char**& argv);

/// Connects standard output and standard error to the console the program was started from,
/// where the system gives a windowed program none of its own (Windows); where they already lead
/// somewhere (a terminal, a file, a pipe) it changes nothing. Text for a Windows console is
/// written as wide characters, so that every character of the program's UTF-8 shows as it is.
/// Started with no console and nowhere for standard error to go (a double-click), a fatal error
/// shows its lines in a message box before the process ends.
void attachStartingConsole();

/// From now on, a request from the terminal to end the program (SIGINT, SIGTERM and SIGHUP on
/// Linux, Ctrl-C and Ctrl-Break in a Windows console) calls note with that signal's number and
/// lets the program go on: note must only set a flag, which the program reads at a safe point.
void onEndRequest(void (*note)(int signal));
