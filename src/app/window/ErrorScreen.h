#pragma once
// Fatal start-up errors shown in the program's window, for a program started from a menu,
// whose standard error nobody reads ("--gui-errors").

#include <string>
#include <vector>

/// The line that says what to try, under the error's lines.
constexpr const char* ERROR_HINT = "What to try: reinstall, or start it with -o FILE";
/// The last line, saying how to go on.
constexpr const char* ERROR_CLOSE_LINE = "Press a key or close the window to quit.";

/// From now on keeps a copy of what is written to standard error, and makes a fatal error show
/// those lines in the program's window (made already) until a key is pressed or the window is
/// closed; the process then ends with status 1, as without the window.
void showFatalErrorsInWindow();

/// The lines the window shows for the text written to standard error: a heading, each line of
/// the text (broken into pieces of at most columns characters, at least 1), ERROR_HINT and
/// ERROR_CLOSE_LINE, with an empty line before each of the last two.
std::vector<std::string> errorScreenLines(const std::string& written, int columns);
