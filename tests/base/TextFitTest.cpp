/*
 * Checks the two ways of making text fit a limited width: wrapping it into several lines at
 * spaces, and shortening one line by taking folders out of the path in it. Both tests are tables
 * of named cases run through one loop, and the name is printed when a case fails. Wrapping counts
 * characters, while shortening asks a callback whether a line fits, which here counts characters
 * too.
 */
#include "base/TextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What is left of a cut word does not share its line unless the next word fits: at width 4, "89"
// stands alone because "89 cd" would take 5. A width of 0 acts as 1, so the wrapping still moves
// forward.
TEST(WrapAtSpaces, BreaksBetweenWordsAndCutsOnlyWordsLongerThanALine) {
    const struct {
        const char* name;
        std::string text;
        std::size_t width;
        Lines lines;
    } cases[] = {
        {"fits", "renaming another", 20, {"renaming another"}},
        {"exactly as wide", "renaming another", 16, {"renaming another"}},
        // Regression: "nami / ng another" on the error screen.
        {"a word is never cut",
         "start it with -o FILE renaming another",
         25,
         {"start it with -o FILE", "renaming another"}},
        {"the space after a full line", "abcd efgh", 4, {"abcd", "efgh"}},
        {"runs of spaces between lines go", "one   two", 4, {"one", "two"}},
        {"spaces at the end go", "one two   ", 4, {"one", "two"}},
        {"spaces inside a line stay", "a  b c", 4, {"a  b", "c"}},
        {"a word longer than a line", "ab 0123456789 cd", 4, {"ab", "0123", "4567", "89", "cd"}},
        {"a path without spaces", "/tmp/abcdefgh", 5, {"/tmp/", "abcde", "fgh"}},
        {"leading spaces kept on the first line", "  indented text", 10, {"  indented", "text"}},
        {"empty", "", 10, {""}},
        {"no width still shows each character", "ab c", 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapAtSpaces(c.text, c.width), c.lines) << c.name;
    }
}

// A line fits where it has at most limit characters: the measure of a fixed-width font.
std::string shortened(const std::string& text, std::size_t limit) {
    // The callback gets the whole candidate line, including the text around the path, and not just
    // the path.
    return shortenPathInMiddle(text, [limit](const std::string& line) { return line.size() <= limit; });
}

// "Saved .../nimbrel-0001.png" is 26 characters long, so a limit of 30 leaves room for four more
// of the folders, "/hom". Below 26 the same shortest form comes back although it does not fit, so
// a caller cannot count on the result being within the limit.
TEST(ShortenPathInMiddle, KeepsTheFileNameAndAsMuchOfTheStartAsFits) {
    const std::string saved = "Saved /home/me/a-rather-long-folder/and-another/nimbrel-0001.png";
    const struct {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"fits whole", saved, saved.size(), saved},
        {"one character short", saved, saved.size() - 1,
         "Saved /home/me/a-rather-long-folder/and-ano.../nimbrel-0001.png"},
        {"most of the folders go", saved, 30, "Saved /hom.../nimbrel-0001.png"},
        {"only the name is left", saved, 26, "Saved .../nimbrel-0001.png"},
        {"narrower than the name: the shortest form", saved, 5, "Saved .../nimbrel-0001.png"},
        {"text after the path stays", "Warning: could not save /var/tmp/folder/x.png (Permission denied)", 55,
         "Warning: could not save /v.../x.png (Permission denied)"},
        {"folders with spaces belong to the path", "Saved /home/me/My Pictures/nimbrel-0002.png", 33,
         "Saved /home/m.../nimbrel-0002.png"},
        {"a Windows path", "Saved C:\\Users\\me\\Pictures\\nimbrel-0003.png", 30,
         "Saved C:\\U...\\nimbrel-0003.png"},
        {"no folder: unchanged", "The balloon fell through the board - back at the start", 20,
         "The balloon fell through the board - back at the start"},
        {"a name at the root: nothing to take out", "Saved /nimbrel-0001.png", 10, "Saved /nimbrel-0001.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortened(c.text, c.limit), c.shown) << c.name;
    }
}

} // namespace
