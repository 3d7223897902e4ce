/*
 * Checks that escapeBytes turns arbitrary bytes into printable ASCII, comparing each table row
 * with its exact text and then testing the range of every character.
 */
#include "base/Escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, ShowsEveryByteAsPrintableText) {
    const EscapeCase& c = GetParam();
    const std::string shown = escapeBytes(c.bytes);
    EXPECT_EQ(shown, c.shown);
    for (const char ch : shown) {
        // Plain char may be signed, so without the cast byte 0xC3 would be reported as -61 instead
        // of 195.
        EXPECT_TRUE(ch >= ' ' && ch <= '~') << "byte " << int(static_cast<unsigned char>(ch));
    }
}

// Explicit lengths keep the NUL bytes in the strings. The literals are split because "\02" would
// be read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Escape,
    ::testing::Values(EscapeCase{"Printable", "SPHERE 1.5e3 ~!", "SPHERE 1.5e3 ~!"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"Nul", std::string("1\0" "2", 3), "1\\02"},
                      EscapeCase{"Utf16ByteOrderMark", std::string("\xFF\xFE" "1\0", 4), "\\xFF\\xFE1\\0"},
                      EscapeCase{"Utf8Letter", "\xC3\xA9", "\\xC3\\xA9"},
                      EscapeCase{"TerminalEscape", "\x1B[2J\x07", "\\x1B[2J\\x07"},
                      EscapeCase{"LineEndsAndTab", "a\r\n\tb", "a\\x0D\\x0A\\x09b"},
                      EscapeCase{"Delete", "\x7F", "\\x7F"},
                      EscapeCase{"Backslash", "\\0", "\\\\0"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

} // namespace
