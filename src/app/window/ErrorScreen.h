#pragma once
// Fatal start-up errors shown in the program's window, for a program started from a menu,
// whose standard error nobody reads ("--gui-errors").

#include <string>
#include <vector>

/// The line that says what to try, under the error's lines, while start-up is at no step with
/// advice of its own.
constexpr const char* ERROR_HINT = "What to try: start it from a terminal with --help, or reinstall";
/// The last line, saying how to go on.
constexpr const char* ERROR_CLOSE_LINE = "Press a key or close the window to quit.";

/// What the error screen asks of the shell, handed to it when it is set up.
struct ErrorScreenHooks {
    /// Draws lines of text from the top left of the current window, cleared already.
    void (*drawLines)(const std::vector<std::string>& lines) = nullptr;
    /// The width of a character of that text, in pixels.
    int characterWidth = 1;
    /// Called between looks at the window's events while the screen waits (where a caught end
    /// signal may end the process).
    void (*whileWaiting)() = nullptr;
};

/// From now on keeps a copy of what is written to standard error, and makes a fatal error show
/// those lines in the program's window (made already), drawn through hooks, until a key is
/// pressed or the window is closed; the process then ends with status 1, as without the window.
void showFatalErrorsInWindow(const ErrorScreenHooks& hooks);

/// What a failure from here on should advise, naming the file start-up reads now; empty goes
/// back to ERROR_HINT.
void setErrorAdvice(const std::string& advice);
/// The advice for a failure while reading the objects file at path.
std::string objectsFileAdvice(const std::string& path);
/// The advice for a failure while loading the sky image at path.
std::string skyImageAdvice(const std::string& path);

/// The lines the window shows for the text written to standard error: a heading, each line of
/// the text, the advice (ERROR_HINT when empty) and ERROR_CLOSE_LINE, with an empty line before
/// each of the last two; the text's lines and the advice are broken at spaces into lines of at
/// most columns characters (at least 1), a word longer than a line into pieces.
std::vector<std::string> errorScreenLines(const std::string& written, int columns,
                                          const std::string& advice = "");
