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

// The advice fits the step that failed and names its file; a long one is broken like the rest.
TEST(ErrorScreenTest, AdviceNamesTheFileOfTheStepThatFailed) {
    const std::string written = "Error: cannot read it\n";
    const struct {
        const char* name;
        std::string advice;
        int columns;
        Lines tail;
    } cases[] = {
        {"no step", "", 200, {ERROR_HINT}},
        {"the objects file",
         objectsFileAdvice("/data/my objects.txt"),
         200,
         {"What to try: mend or replace the objects file /data/my objects.txt, or start it with -o FILE "
          "naming "
          "another"}},
        {"the sky image",
         skyImageAdvice("Resources/skybox-clouds.bmp"),
         200,
         {"What to try: put a readable 24-bit BMP sky image at Resources/skybox-clouds.bmp, or reinstall"}},
        {"a name with control bytes",
         skyImageAdvice("a\x1b[2Jb.bmp"),
         200,
         {"What to try: put a readable 24-bit BMP sky image at a\\x1B[2Jb.bmp, or reinstall"}},
        // Regression: the words were cut across lines ("BMP s" / "ky image").
        {"broken at spaces to the width",
         skyImageAdvice("s.bmp"),
         40,
         {"What to try: put a readable 24-bit BMP", "sky image at s.bmp, or reinstall"}},
    };
    for (const auto& c : cases) {
        Lines expected = {"Nimbrel could not start:", "Error: cannot read it", ""};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expected.emplace_back();
        expected.emplace_back(ERROR_CLOSE_LINE);
        EXPECT_EQ(errorScreenLines(written, c.columns, c.advice), expected) << c.name;
    }
    // Nothing about the sky image in the advice for the objects file, and no -o for the sky.
    EXPECT_EQ(skyImageAdvice("x.bmp").find("-o"), std::string::npos);
}

} // namespace
