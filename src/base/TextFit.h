#pragma once
// Fitting text into a line of a given width: breaking a paragraph at its spaces, and shortening
// a path in the middle so that the file's name stays in view.

#include <functional>
#include <string>
#include <vector>

/// Breaks text into lines of at most width characters (at least 1), at spaces: each line ends
/// before the space where it breaks, and the spaces there are dropped. A word longer than a line
/// is cut into pieces of width characters. An empty text is one empty line.
std::vector<std::string> wrapAtSpaces(const std::string& text, std::size_t width);

/// The text as it fits where fits says: unchanged if it fits; else the path in it (from the word
/// of its first '/' or '\\' to the word of its last) with characters taken from the middle of its
/// folders and "..." put in their place, keeping as much of the folders' start as fits and the
/// file's name (after the last separator) whole. Where even "..." and the file's name do not fit,
/// that shortest form; a text without a folder in it comes back unchanged.
std::string shortenPathInMiddle(const std::string& text, const std::function<bool(const std::string&)>& fits);
