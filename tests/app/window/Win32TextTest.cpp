// The Windows side's text: command lines that split back into their arguments, and the UTF-8 a
// console is handed only as whole characters.
#include "app/window/win32/CommandLine.h"
#include "app/window/win32/ConsoleText.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments that the system's own rules make of line.
std::vector<std::wstring> split(const std::wstring& line) {
    int count = 0;
    LPWSTR* parts = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> args(parts, parts + count);
    LocalFree(parts);
    return args;
}

TEST(CommandLine, SplitsBackIntoTheSameArguments) {
    const std::vector<std::vector<std::wstring>> cases = {
        {L"nimbrel", L"--version"},
        {L"C:\\Program Files\\Nimbrel\\nimbrel", L"-o", L"..\\\u00E9t\u00E9.txt"},
        {L"nimbrel", L"ballon \U0001F388.txt", L""},
        {L"nimbrel", L"say \"hi\"", L"\"", L"\\\"", L"a\\\\b"},
        {L"nimbrel", L"C:\\folder with blanks\\", L"ends in one\\", L"ends in two\\\\"},
        {L"nimbrel", L"tab\there", L"new\nline", L"--fps", L"abc"},
    };
    for (const std::vector<std::wstring>& args : cases) {
        EXPECT_EQ(split(commandLineOf(args)), args)
            << std::string(commandLineOf(args).begin(), commandLineOf(args).end());
    }
}

TEST(CommandLine, LeavesPlainArgumentsUnquoted) {
    EXPECT_EQ(commandLineOf({L"nimbrel", L"-v1", L"--record", L"s\u00E9ance.nrec"}),
              L"nimbrel -v1 --record s\u00E9ance.nrec");
    EXPECT_EQ(quotedArgument(L"a b"), L"\"a b\"");
    EXPECT_EQ(quotedArgument(L""), L"\"\"");
}

TEST(ConsoleText, HandsOnlyWholeCharactersToTheConsole) {
    struct Case {
        std::string text;
        std::size_t whole;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 2},
        {"a\xC3", 1},             // é cut after its first byte
        {"a\xE2\x82", 1},         // € cut after two of three
        {"a\xF0\x9F\x8E", 1},     // a balloon cut after three of four
        {"a\xF0\x9F\x8E\x88", 5}, // the balloon whole
        {"a\xFF", 2},             // a byte that starts nothing is written (as U+FFFD)
        {"a\x80", 2},             // so is a continuation byte without its lead
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeCharacters(c.text), c.whole) << c.text.size();
    }
}

} // namespace
