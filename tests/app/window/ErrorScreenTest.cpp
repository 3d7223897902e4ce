#include "app/window/ErrorScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The lines shown for the text written to standard error: the heading, the text's own lines in
// order, each broken into pieces that fit the window's width, then what to try and how to quit.
TEST(ErrorScreenTest, ShowsEveryLineWrittenThenTheHintAndHowToQuit) {
    const Lines tail = {"", ERROR_HINT, "", ERROR_CLOSE_LINE};
    const struct {
        const char* name;
        std::string written;
        int columns;
        Lines middle;
    } cases[] = {
        {"the missing objects file",
         "File: Resources/objects.txt\nError: Cannot open object file\n",
         80,
         {"File: Resources/objects.txt", "Error: Cannot open object file"}},
        {"a last line without its end", "Error: one\nError: two", 80, {"Error: one", "Error: two"}},
        {"a line longer than the window", "0123456789abcdef\n", 6, {"012345", "6789ab", "cdef"}},
        {"a line exactly as wide", "012345\n", 6, {"012345"}},
        {"an empty line kept", "one\n\ntwo\n", 80, {"one", "", "two"}},
        {"no room at all still shows each character", "abc\n", 0, {"a", "b", "c"}},
        {"nothing written", "", 80, {}},
    };
    for (const auto& c : cases) {
        Lines expected = {"Nimbrel could not start:"};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(errorScreenLines(c.written, c.columns), expected) << c.name;
    }
}

} // namespace
