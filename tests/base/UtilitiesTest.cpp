#include "base/Utilities.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Read during static initialisation, that is before main runs.
const int versionBeforeMain = getVersion();

TEST(VersionTest, IsZeroBeforeMainAndStoresWhatItIsGiven) {
    EXPECT_EQ(versionBeforeMain, 0);
    for (int v : {1, 2, 3, 7}) {
        setVersion(v);
        EXPECT_EQ(getVersion(), v);
    }
    setVersion(3);
}

TEST(ClampTest, UpperBoundFirstAndNoUpperBoundFrom1e30) {
    const struct {
        double value, low, high, expected;
    } cases[] = {
        {5, 0, 1e30, 5},       {5, 0, 3, 3}, {-2, 0, 3, 0}, {5, 8, 3, 3}, // low above high: high wins
        {2e30, 0, 1e30, 2e30},                                            // 1e30 means no upper bound
        {3, 0, 3, 3},                                                     // at the bound: unchanged
        {0, 0, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clamp(c.value, c.low, c.high), c.expected)
            << c.value << " in [" << c.low << ", " << c.high << "]";
    }
}

TEST(ErrorTest, WarningWritesOneLineAndReturns) {
    const struct {
        const char* message;
        const char* line;
    } cases[] = {{"", "Warning: \n"},
                 {"Illegal input option ignored", "Warning: Illegal input option ignored\n"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        error(c.message, false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST(ErrorDeathTest, FatalWritesTheErrorLineAndExitsWithStatus1) {
    EXPECT_EXIT(error("Cannot open object file", true), testing::ExitedWithCode(1),
                "^Error: Cannot open object file\n$");
}

// A fatal error calls the hook once its line is written and still ends with status 1; a fatal
// error met inside the hook ends the process at once, without calling the hook again.
void hookThatWrites() { std::cerr << "shown in the window" << std::endl; }
void hookThatFails() {
    std::cerr << "hook ran" << std::endl;
    error("Failed while showing", true);
}

TEST(ErrorDeathTest, FatalErrorsEndThroughTheHookWithStatusOne) {
    const struct {
        const char* name;
        void (*hook)();
        const char* expected;
    } cases[] = {
        {"no hook", nullptr, "^Error: Cannot open object file\n$"},
        {"hook after the line", hookThatWrites, "^Error: Cannot open object file\nshown in the window\n$"},
        {"fatal inside the hook", hookThatFails,
         "^Error: Cannot open object file\nhook ran\nError: Failed while showing\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                setFatalErrorHook(c.hook);
                error("Cannot open object file", true);
            },
            testing::ExitedWithCode(1), c.expected);
    }
}

// The texture loader's own exit, after its lines, goes the same way.
TEST(ErrorDeathTest, ExitAfterFatalErrorCallsTheHook) {
    EXPECT_EXIT(
        {
            setFatalErrorHook(hookThatWrites);
            std::cerr << "File sky.bmp cannot be read or illegal format" << std::endl;
            exitAfterFatalError();
        },
        testing::ExitedWithCode(1), "^File sky.bmp cannot be read or illegal format\nshown in the window\n$");
}

TEST(MilliClockTest, ReadingsStayInRangeAndMoveForward) {
    const int a = getMilliCount();
    const int b = getMilliCount();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, MILLI_CLOCK_PERIOD);
    EXPECT_GE(getMilliSpan(a), 0);
    EXPECT_LT(getMilliSpan(a), 1000);
    EXPECT_TRUE(b >= a || a - b > MILLI_CLOCK_PERIOD / 2); // forward, or wrapped in between
}

TEST(MilliClockTest, SpanAcrossTheWrapIsTheTrueElapsedTime) {
    // A reading taken 5 ms before the clock wraps to 0, seen from just after the wrap.
    const int now = getMilliCount();
    const int start = now - 5 + MILLI_CLOCK_PERIOD;
    if (start < MILLI_CLOCK_PERIOD) { // always, unless the clock itself is within 5 ms of 0
        const int span = getMilliSpan(start);
        EXPECT_GE(span, 5);
        EXPECT_LT(span, 1000);
    }
}

TEST(FrameTimerTest, FirstStepIsZeroThenTheMeanInterval) {
    FrameTimer t;
    EXPECT_EQ(t.step(1000), 0.0);
    EXPECT_DOUBLE_EQ(t.step(1020), 0.020);
    EXPECT_DOUBLE_EQ(t.step(1060), 0.030);
}

} // namespace
