#include "base/Utf16Text.h"
#include "sim/ObjectsFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An objects file as Windows PowerShell 5's ">" writes it: UTF-16, low byte first, with its mark.
std::string asUtf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char ch : ascii) {
        bytes += ch;
        bytes += '\0';
    }
    return bytes;
}

// The records of the file, read as the program reads an objects file that starts with a mark.
bool parseThroughReader(const std::string& bytes, std::vector<ObjectRecord>& records, std::string& message) {
    std::stringbuf source(bytes);
    const Utf16Order order = takeUtf16Mark(source);
    EXPECT_EQ(order, Utf16Order::LOW_BYTE_FIRST);
    Utf16Reader reader(source, order);
    std::istream in(&reader);
    std::string leadLine;
    return parseObjectRecords(in, records, leadLine, message);
}

TEST(ObjectsUtf16, ReadsTheRecordsOfItsText) {
    const std::string text =
        "2\r\nSPHERE 0 0 0 300 200 0 1 0 0\r\nSPHERE 45 -1000 1000 150 100 0 0 0.5 1\r\n";
    std::vector<ObjectRecord> records;
    std::string message;
    ASSERT_TRUE(parseThroughReader(asUtf16(text), records, message)) << message;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].heading, 45.0);
    EXPECT_EQ(records[1].position.x, -1000.0);
    EXPECT_EQ(records[1].radius, 100.0);
    EXPECT_FLOAT_EQ(records[1].color.rgba[2], 1.0f);
}

TEST(ObjectsUtf16, RefusesWhatIsNoTextWithTheMessageItHas) {
    // A character outside ASCII reads as itself, and the count is then refused as any would be.
    std::vector<ObjectRecord> records;
    std::string message;
    std::string bytes = asUtf16("");
    bytes += std::string("\xA9\x03", 2); // U+03A9
    EXPECT_FALSE(parseThroughReader(bytes, records, message));
    EXPECT_EQ(message, "Bad record count in object file: \"\\xCE\\xA9\" is not a whole number");
}

} // namespace
