/*
 * Checks how text files are decoded and how the pictures folder is chosen. For UTF-16, utf16File
 * builds a file's bytes in memory, and decoded takes the mark off and reads the rest to its end,
 * so each case compares whole strings. Units must come out as UTF-8 in either byte order, and
 * bytes without a mark must come out unchanged. The folder cases pass the text of a user-dirs file
 * and a home directory straight to picturesFolderFrom.
 */
#include "base/DataFiles.h"
#include "base/Utf16Text.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace {

// The bytes of a file: the mark, then each unit in the given order.
std::string utf16File(const std::u16string& text, bool highFirst) {
    std::string bytes = highFirst ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The brace lists make two-character strings, so a zero byte is appended like any other:
        // u'1' with the low byte first gives 31 00.
        bytes += highFirst ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// What the reader makes of bytes: the mark's order, and the text read after it.
std::string decoded(const std::string& bytes, Utf16Order& order) {
    std::stringbuf source(bytes);
    // The mark has to be taken before the reader is made: the reader needs the order and continues
    // from where the mark ended in the same buffer.
    order = takeUtf16Mark(source);
    Utf16Reader reader(source, order);
    // Without a mark the stream reads the source directly, bypassing the reader. The cast gives
    // both branches one pointer type.
    std::istream in(order == Utf16Order::NONE ? static_cast<std::streambuf*>(&source) : &reader);
    // Stream buffer iterators skip no white space, so \r\n and NUL reach the comparison.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Utf16Case {
    const char* name;
    std::u16string text;
    std::string utf8;
};

class Utf16Text : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Text, ReadsEitherByteOrderAsUtf8) {
    for (const bool highFirst : {false, true}) {
        // Starts as NONE, so the order checked below must have come from the mark.
        Utf16Order order = Utf16Order::NONE;
        EXPECT_EQ(decoded(utf16File(GetParam().text, highFirst), order), GetParam().utf8) << highFirst;
        EXPECT_EQ(order, highFirst ? Utf16Order::HIGH_BYTE_FIRST : Utf16Order::LOW_BYTE_FIRST);
    }
}

// U+1F388 is stored as D83C DF88: less 0x10000 it is 0xF388, whose upper ten bits are 0x3C and
// lower ten 0x388. The lone halves reuse these units. The literals before "7" are split because a
// hex escape would otherwise take the digit in.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Text,
    ::testing::Values(Utf16Case{"Ascii", u"1\r\nSPHERE 0 0 0 300 200 0 1 0 0\r\n",
                                "1\r\nSPHERE 0 0 0 300 200 0 1 0 0\r\n"},
                      Utf16Case{"Empty", u"", ""},
                      Utf16Case{"Letters", u"\u00E9t\u00E9 \u03A9", "\xC3\xA9t\xC3\xA9 \xCE\xA9"},
                      Utf16Case{"NulUnit", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                      Utf16Case{"SurrogatePair", u"\U0001F388!", "\xF0\x9F\x8E\x88!"},
                      // A half of a pair alone is no character: the replacement character, and
                      // the unit after it is read for itself.
                      Utf16Case{"LoneHighSurrogate", std::u16string{0xD83C, u'7'},
                                "\xEF\xBF\xBD"
                                "7"},
                      Utf16Case{"HighSurrogateAtTheEnd", std::u16string{u'7', 0xD83C}, "7\xEF\xBF\xBD"},
                      Utf16Case{"LoneLowSurrogate", std::u16string{0xDF88, u'7'},
                                "\xEF\xBF\xBD"
                                "7"},
                      Utf16Case{"TwoHighSurrogates", std::u16string{0xD83C, 0xD83C, 0xDF88},
                                "\xEF\xBF\xBD\xF0\x9F\x8E\x88"}),
    testsupport::ByCaseName());

TEST(Utf16Text, LastOddByteReadsAsOneReplacementCharacter) {
    Utf16Order order = Utf16Order::NONE;
    // The length 5 is given because the text holds a NUL: two bytes of mark, two for '1', and a
    // single byte left over.
    EXPECT_EQ(decoded(std::string("\xFF\xFE"
                                  "1\0"
                                  "2",
                                  5),
                      order),
              "1\xEF\xBF\xBD");
}

TEST(Utf16Text, TextWithoutAMarkIsLeftWhole) {
    // Bytes that only start like a mark stay as they are, the first one included.
    for (const std::string& bytes : {std::string("1 SPHERE"),
                                     std::string("\xFF"
                                                 "1"),
                                     std::string("\xFE"),
                                     std::string("\xEF\xBB\xBF"
                                                 "1"),
                                     std::string()}) {
        // Starts as a real order, so NONE must be set by the call even when the bytes are empty.
        Utf16Order order = Utf16Order::LOW_BYTE_FIRST;
        EXPECT_EQ(decoded(bytes, order), bytes);
        EXPECT_EQ(order, Utf16Order::NONE);
    }
}

struct PicturesCase {
    const char* name;
    std::string userDirs;
    std::string folder;
};

class PicturesFolderFrom : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesFolderFrom, ReadsUserDirsAsXdgUserDirDoes) {
    EXPECT_EQ(picturesFolderFrom(GetParam().userDirs, "/home/jos\xC3\xA9"), GetParam().folder);
}

// Without a usable line the result is Pictures under home. A usable value is absolute or starts
// with $HOME, followed by a slash or nothing, and has its closing quote.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, PicturesFolderFrom,
    ::testing::Values(
        PicturesCase{"NoFile", "", "/home/jos\xC3\xA9/Pictures"},
        PicturesCase{"UnderHome", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/jos\xC3\xA9/Bilder"},
        PicturesCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        PicturesCase{"HomeItself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/jos\xC3\xA9"},
        PicturesCase{"Escapes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"",
                     "/home/jos\xC3\xA9/My \"Pics\""},
        PicturesCase{"LastLineWins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"",
                     "/home/jos\xC3\xA9/B"},
        PicturesCase{"CommentedOut", "# XDG_PICTURES_DIR=\"$HOME/A\"", "/home/jos\xC3\xA9/Pictures"},
        PicturesCase{"Relative", "XDG_PICTURES_DIR=\"Pictures\"", "/home/jos\xC3\xA9/Pictures"},
        PicturesCase{"Unclosed", "XDG_PICTURES_DIR=\"$HOME/Bilder", "/home/jos\xC3\xA9/Pictures"},
        PicturesCase{"OtherHomeVariable", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"", "/home/jos\xC3\xA9/Pictures"}),
    testsupport::ByCaseName());

} // namespace
