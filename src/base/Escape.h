#pragma once
// Pieces of input files shown in messages, escaped so that any bytes read safely on a terminal.

#include <string>

/// The bytes as a message shows them: printable ASCII as it is, a backslash as \\, a NUL byte as
/// \0 and every other byte (control characters, bytes above 127) as \x and two upper-case hex
/// digits, such as \xFF. The result holds printable ASCII alone.
std::string escapeBytes(const std::string& bytes);
