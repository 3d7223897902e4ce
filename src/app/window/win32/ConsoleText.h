#pragma once
// The program's text where Windows shows it: a console in wide characters, and the lines of a
// fatal error in a message box where there is no console at all.

#include <windows.h>

#include <ostream>
#include <string>

/// From now to the process's end, stream writes its UTF-8 text to console (a handle that
/// GetConsoleMode accepts) as wide characters, so that the console shows every character as it
/// is whatever its code page. A character cut between two writes waits for its last bytes.
void writeWideTo(std::ostream& stream, HANDLE console);

/// From now on, keeps the text stream (standard error, which leads nowhere) would write, and
/// makes a fatal error show it in a message box titled FATAL_BOX_TITLE before the process ends.
void showFatalErrorsInBox(std::ostream& stream);

/// The title of the message box of showFatalErrorsInBox.
constexpr const wchar_t* FATAL_BOX_TITLE = L"Nimbrel";

/// How many of text's first bytes end on a whole UTF-8 character: all of them but a sequence cut
/// short at the end. A byte that can start no sequence counts as whole.
std::size_t wholeCharacters(const std::string& text);
