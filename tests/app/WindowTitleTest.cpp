#include "app/FrameLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTitleTest, NamesTheVersionAndTheRate) {
    const struct {
        int version;
        double dt;
        const char* title;
    } cases[] = {
        // Nothing measured yet: a rate of 0, never "inf".
        {1, 0.0, "Tevrin - Nimbrel(v1) (FPS: 0.000000)"},
        {1, -0.001, "Tevrin - Nimbrel(v1) (FPS: 0.000000)"},
        {2, 0.02, "Tevrin - Nimbrel(v2) (FPS: 50.000000)"},
        // Frames longer than the simulation's longest step show their true rate.
        {3, 0.25, "Tevrin - Nimbrel(v3) (FPS: 4.000000)"},
        {3, 20.0, "Tevrin - Nimbrel(v3) (FPS: 0.050000)"},
        {3, 0.1, "Tevrin - Nimbrel(v3) (FPS: 10.000000)"}, // at the limit: 1 / 0.1
        {3, 0.004, "Tevrin - Nimbrel(v3) (FPS: 250.000000)"},
        {3, 0.003, "Tevrin - Nimbrel(v3) (FPS: 333.333333)"},
        {0, 0.05, "Tevrin - Nimbrel(v3) (FPS: 20.000000)"}, // any other version reads v3
        {7, 0.05, "Tevrin - Nimbrel(v3) (FPS: 20.000000)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildWindowTitle(c.version, c.dt), c.title) << c.version << ", " << c.dt;
    }
}

TEST(WindowTitleTest, RebuildingReplacesTheWholeTitle) {
    std::string title = "left over from an earlier frame, longer than any title";
    buildWindowTitle(title, 2, 0.02);
    EXPECT_EQ(title, "Tevrin - Nimbrel(v2) (FPS: 50.000000)");
}

TEST(WindowTitleTest, SentOnlyOnChangeAtMostTenTimesASecondButAtOnceForANewVersion) {
    const std::string v2at50 = "Tevrin - Nimbrel(v2) (FPS: 50.000000)";
    const std::string v2at60 = "Tevrin - Nimbrel(v2) (FPS: 60.000000)";
    const std::string v3at50 = "Tevrin - Nimbrel(v3) (FPS: 50.000000)";
    const struct {
        const std::string& sent;
        const std::string& title;
        int msSinceSent;
        bool send;
    } cases[] = {
        {v2at50, v2at50, 5000, false}, // unchanged: never
        {v2at50, v2at60, 0, false},    {v2at50, v2at60, 99, false}, {v2at50, v2at60, 100, true},
        {v2at50, v2at60, 2500, true},  {v2at50, v3at50, 0, true}, // a new version shows at once
        {v3at50, v2at60, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titleNeedsSending(c.sent, c.title, c.msSinceSent), c.send)
            << c.sent << " -> " << c.title << " after " << c.msSinceSent << " ms";
    }
    // Nothing sent yet (the blank start title): the first title goes out at once.
    EXPECT_TRUE(titleNeedsSending(" ", v2at50, 0));
    EXPECT_TRUE(titleNeedsSending("", v2at50, 0));
}

} // namespace
