#include "app/window/WindowGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string shown(const StartGeometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
           std::to_string(g.y);
}

TEST(WindowGeometryTest, TakesWhatTheOptionGivesAndKeepsTheStartForTheRest) {
    StartGeometry start;
    start.x = 100;
    start.y = 100;
    start.width = 800;
    start.height = 600;
    const struct {
        const char* text;
        const char* window;
    } cases[] = {
        {nullptr, "800x600+100+100"},
        {"400x300+600+50", "400x300+600+50"},
        {"400x300", "400x300+100+100"},
        // A place alone keeps the start size, at the place given.
        {"+10+20", "800x600+10+20"},
        {"+0+0", "800x600+0+0"},
        // Counted from the right and the bottom edge (1024 by 768), with the size really used.
        {"-0-0", "800x600+224+168"},
        {"-10+20", "800x600+214+20"},
        {"400x300-0-0", "400x300+624+468"},
        // Nothing readable, a side of 0 or beyond what X carries: the start size.
        {"abc", "800x600+100+100"},
        {"", "800x600+100+100"},
        {"0x0", "800x600+100+100"},
        {"0x300+5+5", "800x600+5+5"},
        {"40000x300", "800x600+100+100"},
        {"32767x1+0+0", "32767x1+0+0"},
        {"32768x1", "800x600+100+100"},
        // Only one coordinate is no place.
        {"+10", "800x600+100+100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(startGeometry(c.text, 1024, 768, start)), c.window) << (c.text ? c.text : "(none)");
    }
}

TEST(WindowGeometryTest, TheLastGeometryOptionCountsAndAMissingValueIsNone) {
    const char* lines[][5] = {
        {"nimbrel", "-geometry", "+1+2", "-geometry", "abc"},
        {"nimbrel", "-v1", "-geometry", "+1+2", "-v2"},
        {"nimbrel", "-o", "x", "-v1", "-geometry"},
    };
    const char* expected[] = {"abc", "+1+2", nullptr};
    for (int i = 0; i < 3; ++i) {
        const char* found = glutOptionValue(5, const_cast<char**>(lines[i]), "-geometry");
        if (expected[i] == nullptr) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_STREQ(found, expected[i]) << i;
        }
    }
}

} // namespace
