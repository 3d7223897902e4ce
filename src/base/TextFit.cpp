#include "base/TextFit.h"

#include <algorithm>

namespace {
constexpr const char* ELLIPSIS = "...";

// Where the path of a text begins and how long it is: from the start of the word that holds
// the first folder separator ('/', or '\\' on Windows) to the end of the word that holds the last,
// so that folders with spaces in their names belong to it; a length of 0 where there is none.
void findPath(const std::string& text, std::size_t& start, std::size_t& length) {
    start = 0;
    length = 0;
    const std::size_t first = text.find_first_of("/\\");
    if (first == std::string::npos) {
        return;
    }
    const std::size_t last = text.find_last_of("/\\");
    const std::size_t spaceBefore = text.rfind(' ', first);
    start = spaceBefore == std::string::npos ? 0 : spaceBefore + 1;
    const std::size_t spaceAfter = text.find(' ', last);
    length = (spaceAfter == std::string::npos ? text.size() : spaceAfter) - start;
}
} // namespace

std::vector<std::string> wrapAtSpaces(const std::string& text, std::size_t width) {
    width = std::max<std::size_t>(width, 1);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (text.size() - start > width) {
        // The last space within the line's reach (the one just past it counts: the line is full).
        const std::size_t space = text.rfind(' ', start + width);
        if (space == std::string::npos || space < start) {
            // One word longer than a line: cut it.
            lines.push_back(text.substr(start, width));
            start += width;
            continue;
        }
        std::size_t end = space;
        while (end > start && text[end - 1] == ' ') {
            --end;
        }
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        // The spaces where a line breaks show at neither end.
        start = text.find_first_not_of(' ', space);
        if (start == std::string::npos) {
            return lines;
        }
    }
    if (start < text.size() || lines.empty()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string shortenPathInMiddle(const std::string& text,
                                const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) {
        return text;
    }
    std::size_t start = 0;
    std::size_t length = 0;
    findPath(text, start, length);
    const std::string path = text.substr(start, length);
    const std::size_t nameStart = path.find_last_of("/\\") + 1;
    // Without a folder before the name there is nothing to take out.
    if (length == 0 || nameStart <= 1) {
        return text;
    }
    const std::string before = text.substr(0, start);
    const std::string after = text.substr(start + length);
    // The most of the folders' start kept beside the name, found by halving: fewer kept
    // characters always fit where more do.
    std::size_t low = 0;
    std::size_t high = nameStart - 1;
    const auto shortened = [&](std::size_t kept) {
        return before + path.substr(0, kept) + ELLIPSIS + path.substr(nameStart - 1) + after;
    };
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(shortened(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return shortened(low);
}
