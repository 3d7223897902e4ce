#include "app/FrameLoop.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "app/window/ProgramWindow.h"
#include "app/input/Input.h"
#include "app/ui/Notices.h"
#include "app/window/WindowRequests.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"
#include "SceneSetup.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

class FrameLoopTest : public apptest::SceneTest {
protected:
    void SetUp() override {
        apptest::SceneTest::SetUp();
        // High above the board and far from the obstacles: nothing to collide with, so one step
        // from rest changes only the vertical velocity, by gravity (-50 per second) over the step.
        balloon.position = Vector3d(0.0, 0.0, 5000.0);
    }
};

TEST_F(FrameLoopTest, StepIsLimitedThenScaledBySpeedupCutIntoSubStepsAndFrozenByPause) {
    const struct {
        double measured;
        double speedup;
        bool paused;
        double simulated; // the step the balloon moves by
        int subSteps;     // the equal parts it is run in
        int cap = 60;     // the frame cap, frames a second
    } cases[] = {
        {0.05, 1.0, false, 0.05, 1},
        {0.05, 2.0, false, 0.1, 2},
        {0.1, 1.0, false, 0.1, 1}, // exactly at the limit: unchanged
        {0.5, 1.0, false, 0.1, 1}, // a stall is cut to 0.1
        {0.5, 3.0, false, 0.3, 3}, // the factor applies after the limit
        {0.05, 1.1, false, 0.055, 2},
        {0.05, 0.5, false, 0.025, 1},
        {0.05, 2.0, true, 0.0, 1},
        {0.0, 1.0, false, 0.0, 1}, // the very first frame
        // Below 20 frames a second a frame takes up to two periods, in sub-steps of 0.1 at most.
        {0.5, 1.0, false, 0.5, 5, 2},
        {0.5, 3.0, false, 1.5, 15, 2},
        {1.7, 1.0, false, 1.0, 10, 2},
        {0.25, 1.0, false, 0.25, 3, 5},
        {0.5, 1.0, false, 0.4, 4, 5},
        {0.5, 1.0, false, 0.1, 1, 0},
        {0.15, 1.0, false, 0.15, 2, 10},
        {0.15, 1.0, false, 0.1, 1, 20},
    };
    for (const auto& c : cases) {
        balloon = Balloon(50.0, Vector3d(0.0, 0.0, 5000.0));
        speedupFactor = c.speedup;
        isPaused = c.paused;
        frameStepLimit = frameStepLimitForCap(c.cap);
        advanceFrame(c.measured);
        // From rest, sub-step k of h starts at speed -50 k h: the fall is 25 h^2 n (n - 1).
        const double h = c.simulated / c.subSteps;
        const double fall = 25.0 * h * h * c.subSteps * (c.subSteps - 1);
        EXPECT_NEAR(balloon.velocity.z, -50.0 * c.simulated, 1e-12)
            << c.measured << " s at x" << c.speedup << (c.paused ? ", paused" : "") << " at " << c.cap;
        testsupport::expectNear(balloon.position, Vector3d(0.0, 0.0, 5000.0 - fall), 1e-9);
    }
    frameStepLimit = MAX_TIME_STEP;

    // A moving balloon travels by its velocity over the scaled step.
    balloon = Balloon(50.0, Vector3d(0.0, 0.0, 5000.0));
    balloon.velocity = Vector3d(100.0, 0.0, 0.0);
    speedupFactor = 2.0;
    isPaused = false;
    advanceFrame(0.05);
    testsupport::expectNear(balloon.position, Vector3d(10.0, 0.0, 5000.0 - 0.125), 1e-9);
}

// A frame of half a second at a cap of 2 is the five frames of 0.1 s it stands for, bit for bit:
// the cap changes how often the scene is drawn, not how it moves (here through a bounce).
TEST_F(FrameLoopTest, ALongFrameAtALowCapMovesAsItsSubStepsWould) {
    balloon = Balloon(50.0, Vector3d(0.0, 0.0, 60.0));
    balloon.velocity = Vector3d(30.0, -20.0, -400.0);
    const Balloon start = balloon;
    frameStepLimit = frameStepLimitForCap(2);
    for (int i = 0; i < 4; ++i) {
        stepScene(0.5);
    }
    const Balloon whole = balloon;
    balloon = start;
    frameStepLimit = frameStepLimitForCap(60);
    for (int i = 0; i < 20; ++i) {
        stepScene(0.1);
    }
    EXPECT_EQ(std::memcmp(&whole.position, &balloon.position, sizeof whole.position), 0)
        << whole.position.z << " " << balloon.position.z;
    EXPECT_EQ(std::memcmp(&whole.velocity, &balloon.velocity, sizeof whole.velocity), 0);
    EXPECT_NE(whole.position.z, start.position.z);
    frameStepLimit = MAX_TIME_STEP;
}

TEST(FrameStepLimitTest, TwoFramePeriodsBelowTwentyFramesASecondElseATenth) {
    const struct {
        int cap;
        double limit;
    } cases[] = {{0, 0.1},       {1, 2.0},  {2, 1.0},  {5, 0.4},   {10, 0.2},
                 {19, 2.0 / 19}, {20, 0.1}, {60, 0.1}, {1000, 0.1}};
    for (const auto& c : cases) {
        EXPECT_EQ(frameStepLimitForCap(c.cap), c.limit) << c.cap;
    }
}

TEST(SubStepCountTest, CeilingOfTheFactorAboveOneElseOne) {
    const struct {
        double speedup;
        int count;
    } cases[] = {
        {0.001, 1}, {0.9, 1},   {1.0, 1},   {1.0000001, 2}, {1.1, 2},       {2.0, 2},
        {3.0, 3},   {20.0, 20}, {44.2, 45}, {999.5, 1000},  {1000.0, 1000}, {std::nan(""), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(subStepCount(c.speedup), c.count) << c.speedup;
    }
}

TEST_F(FrameLoopTest, PausedBalloonStaysWhileTheCameraFollowsIt) {
    isPaused = true;
    balloon.velocity = Vector3d(30.0, -20.0, 10.0);
    const Vector3d at(400.0, 700.0, 900.0);
    balloon.position = at;
    setVersion(1);
    advanceFrame(0.05);
    testsupport::expectNear(balloon.position, at, 0.0);
    testsupport::expectNear(balloon.velocity, Vector3d(30.0, -20.0, 10.0), 0.0);
    // The camera keeps the balloon in view and orbits the point it would rest on.
    testsupport::expectNear(camera.target, at, 0.0);
    testsupport::expectNear(camera.center, Vector3d(400.0, 700.0, 50.0), 0.0);
    EXPECT_NEAR((camera.eye - camera.center).length(), camera.trueDistance, 1e-6);
    EXPECT_EQ(windowTitle, "Tevrin - Nimbrel(v1) (FPS: 20.000000)");
}

TEST_F(FrameLoopTest, TitleFollowsTheVersionAndTheMeasuredRate) {
    const struct {
        int version;
        double measured;
        const char* title;
    } cases[] = {
        {2, 0.02, "Tevrin - Nimbrel(v2) (FPS: 50.000000)"},
        {3, 0.4, "Tevrin - Nimbrel(v3) (FPS: 2.500000)"},
        {1, 0.0, "Tevrin - Nimbrel(v1) (FPS: 0.000000)"},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        advanceFrame(c.measured);
        EXPECT_EQ(windowTitle, c.title);
    }
}

TEST_F(FrameLoopTest, UpdateRewritesTheTitleEveryFrame) {
    // The first step measured is 0 (shown as a rate of 0), later ones finite; both name the version.
    for (const int version : {2, 3}) {
        setVersion(version);
        update();
        const std::string prefix = "Tevrin - Nimbrel(v" + std::to_string(version) + ") (FPS: ";
        EXPECT_EQ(windowTitle.compare(0, prefix.size(), prefix), 0) << windowTitle;
        EXPECT_EQ(windowTitle.back(), ')');
    }
}

bool finite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// At any speed factor the simulation sees no sub-step longer than a normal frame's: a balloon
// dropped on a tile comes to rest on it, and one pushed towards a gap falls into it.
struct SpeedCase {
    const char* name;
    double speedup;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedTest : public FrameLoopTest, public ::testing::WithParamInterface<SpeedCase> {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // Frames at 60 per second that simulate the given seconds at the case's factor.
    int framesFor(double seconds) const {
        return static_cast<int>(std::ceil(seconds / (FRAME * GetParam().speedup)));
    }
};

TEST_P(SpeedTest, DroppedBalloonRestsOnItsTile) {
    speedupFactor = GetParam().speedup;
    balloon = Balloon(50.0, BALLOON_START); // over a square that version 3 keeps
    for (int i = framesFor(60.0); i > 0; --i) {
        advanceFrame(FRAME);
        ASSERT_TRUE(finite(balloon.position) && finite(balloon.velocity)) << "frame " << i;
    }
    // Settled: over ten more seconds the centre stays within a frame's fall of the radius above
    // the tile's top, as at the normal speed.
    double lowest = 1e9, highest = -1e9;
    for (int i = framesFor(10.0); i > 0; --i) {
        advanceFrame(FRAME);
        lowest = std::min(lowest, balloon.position.z);
        highest = std::max(highest, balloon.position.z);
    }
    EXPECT_GT(lowest, 50.0 - 0.05);
    EXPECT_LT(highest, 50.0 + 0.05);
    EXPECT_NEAR(balloon.position.x, BALLOON_START.x, 1e-9);
    EXPECT_NEAR(balloon.position.y, BALLOON_START.y, 1e-9);
}

TEST_P(SpeedTest, BalloonPushedAcrossAGapFallsIntoIt) {
    speedupFactor = GetParam().speedup;
    // Resting on its tile (x from 25 to 475 in version 3), rolling towards the gap at x < 25.
    balloon = Balloon(50.0, Vector3d(BALLOON_START.x, BALLOON_START.y, 50.0));
    balloon.velocity = Vector3d(-150.0, 0.0, 0.0);
    double lowest = 1e9;
    for (int i = framesFor(30.0); i > 0; --i) {
        advanceFrame(FRAME);
        ASSERT_TRUE(finite(balloon.position) && finite(balloon.velocity)) << "frame " << i;
        lowest = std::min(lowest, balloon.position.z);
    }
    // Below the board's underside, inside the gap.
    EXPECT_LT(lowest, -200.0);
}

INSTANTIATE_TEST_SUITE_P(Factors, SpeedTest,
                         ::testing::Values(SpeedCase{"x1_1", 1.1}, SpeedCase{"x3", 3.0},
                                           SpeedCase{"x20", 20.0}, SpeedCase{"x45", 45.0},
                                           SpeedCase{"x200", 200.0}, SpeedCase{"x1000", 1000.0}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// Each way of leaving the sky box ends with the balloon back at its start, at rest, and the
// camera looking at it there.
struct RespawnCase {
    const char* name;
    int version;
    Vector3d start;
    bool holdD;       // "d" pressed every frame, a push that never stops
    int versionInGap; // once inside a gap, switched to this version's solid board (0: none)
    bool oldRules;    // stepped as recordings made before the fall-through rule are
};

void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

int ignoredRedisplays = 0;
void ignoreRedisplay() { ++ignoredRedisplays; }

class RespawnTest : public FrameLoopTest, public ::testing::WithParamInterface<RespawnCase> {
protected:
    void SetUp() override {
        FrameLoopTest::SetUp();
        postRedisplay = ignoreRedisplay;
    }
    void TearDown() override { postRedisplay = glutPostRedisplay; }
};

TEST_P(RespawnTest, BalloonThatLeavesTheSkyStartsOver) {
    const RespawnCase& c = GetParam();
    setVersion(c.version);
    fallRespawnRule = !c.oldRules;
    balloon = Balloon(50.0, c.start);
    bool switched = false;
    Vector3d before;
    int frame = 0;
    for (; frame < 20000; ++frame) {
        if (c.holdD) {
            keyboardFn('d', 0, 0);
        }
        if (c.versionInGap != 0 && !switched && balloon.position.z < -60.0) {
            setVersion(c.versionInGap);
            switched = true;
        }
        before = balloon.position;
        advanceFrame(1.0 / 60.0);
        if (balloon.position.x == BALLOON_START.x && balloon.position.y == BALLOON_START.y &&
            balloon.position.z == BALLOON_START.z) {
            break;
        }
        ASSERT_TRUE(insideSky(balloon.position)) << "frame " << frame;
    }
    ASSERT_LT(frame, 20000) << "never put back; now at " << balloon.position.x << ", " << balloon.position.y
                            << ", " << balloon.position.z;
    EXPECT_EQ(switched, c.versionInGap != 0);
    if (c.versionInGap == 0) {
        // It was at the sky's edge, one frame's travel (at most 500 units a second) from leaving.
        const double fromEdge = std::min(
            {10000.0 - std::fabs(before.x), 10000.0 - std::fabs(before.y), 10000.0 - std::fabs(before.z)});
        EXPECT_LT(fromEdge, 500.0 / 60.0 + 1e-9);
    } else {
        // Caught in the solid board, at most a frame's travel below the place it was switched.
        EXPECT_GT(before.z, -60.0 - 500.0 / 60.0);
        EXPECT_LT(before.z, -60.0);
    }
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    testsupport::expectNear(balloon.angularVelocity, Vector3d(), 0.0);
    EXPECT_EQ(balloon.orientation.s, 1.0);
    testsupport::expectNear(camera.target, BALLOON_START, 0.0);
    testsupport::expectNear(camera.center, Vector3d(BALLOON_START.x, BALLOON_START.y, 50.0), 0.0);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, RespawnTest,
                         ::testing::Values(RespawnCase{"LongPush", 3, BALLOON_START, true, 0, false},
                                           RespawnCase{"FallThroughAGapUnderOldRules", 3,
                                                       Vector3d(-250.0, -1750.0, 500.0), false, 0, true},
                                           RespawnCase{"Version1InsideAGap", 3,
                                                       Vector3d(-250.0, -1750.0, 500.0), false, 1, false},
                                           RespawnCase{"Version2InsideAGap", 3,
                                                       Vector3d(-250.0, -1750.0, 500.0), false, 2, false}),
                         [](const ::testing::TestParamInfo<RespawnCase>& info) { return info.param.name; });

// Dropped from rest over a gap, the balloon falls freely (its position moves by the velocity before
// gravity adds to it) until it is within the ground's reach of the plane z = 0, where the ground's
// damping divides its velocity every step as well; both are sums in closed form. It is put back
// FALL_RESPAWN_SECONDS after it is first wholly below the board, and the window says so.
TEST_F(FrameLoopTest, ABalloonFallenThroughAGapIsPutBackTwoSecondsLater) {
    constexpr double DT = 1.0 / 60.0;
    constexpr double G = -50.0;
    constexpr double DAMPING = 1.005;
    constexpr double Z0 = 500.0;
    constexpr double R = 50.0;
    // Free fall: z(n) = Z0 + G dt^2 n (n - 1) / 2; the first step that ends within reach.
    long long n1 = 0;
    while (Z0 + G * DT * DT * static_cast<double>(n1 * (n1 - 1)) / 2.0 - R > 1e-6) {
        ++n1;
    }
    // From then on v(k + m) = v* + (v(k) - v*) a^m, with a = 1 / DAMPING and v* = G dt / (1 - a).
    const double zk = Z0 + G * DT * DT * static_cast<double>(n1 * (n1 - 1)) / 2.0;
    const double vk = G * DT * static_cast<double>(n1 - 1) / DAMPING + G * DT;
    const double a = 1.0 / DAMPING;
    const double vStar = G * DT / (1.0 - a);
    const auto zAfter = [&](long long m) {
        return zk + DT * (static_cast<double>(m) * vStar + (vk - vStar) * (1.0 - std::pow(a, m)) / (1.0 - a));
    };
    long long m = 0;
    while (zAfter(m) + R >= -200.0) {
        ++m;
    }
    const long long firstBelow = n1 + m;
    const long long expected = firstBelow + static_cast<long long>(FALL_RESPAWN_SECONDS / DT);

    postRedisplay = ignoreRedisplay;
    // As the program's main hands it the window's notice.
    fellThroughHook = postFellThroughNotice;
    setVersion(3);
    resetNotices();
    balloon = Balloon(R, Vector3d(-250.0, -1750.0, Z0));
    long long frame = 1;
    for (; frame <= expected + 10; ++frame) {
        advanceFrame(DT);
        if (balloon.position.z == BALLOON_START.z && balloon.position.x == BALLOON_START.x) {
            break;
        }
        ASSERT_GT(balloon.position.z, -2000.0) << "frame " << frame;
    }
    postRedisplay = glutPostRedisplay;
    fellThroughHook = nullptr;
    // Summing the step adds rounding to each frame: one frame either way.
    EXPECT_GE(frame, expected - 1);
    EXPECT_LE(frame, expected + 1);
    EXPECT_LT(expected, 1000) << "put back long before it could leave the sky";
    OverlayValues shown;
    fillNoticeValues(shown, getMilliCount());
    EXPECT_EQ(shown.notice, FELL_THROUGH_NOTICE);
    EXPECT_TRUE(noticeShows(shown));
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    EXPECT_LT(captureFrameState().fallenFor, 0.0);
}

TEST_F(FrameLoopTest, OnlyABalloonOutsideTheSkyOrCaughtInTheSolidBoardIsPutBack) {
    const struct {
        int version;
        Vector3d at;
        bool putBack;
    } cases[] = {
        {3, Vector3d(9999.0, -9999.0, 9999.0), false},
        {3, Vector3d(10000.0, 0.0, -10000.0), false}, // faces
        {3, Vector3d(10000.001, 0.0, 0.0), true},
        {3, Vector3d(0.0, -10000.001, 0.0), true},
        {3, Vector3d(0.0, 0.0, -10000.5), true},
        {3, Vector3d(0.0, std::nan(""), 0.0), true},
        {3, Vector3d(INFINITY, 0.0, 0.0), true},
        // Inside the board's slab: a gap of version 3, solid in versions 1 and 2.
        {3, Vector3d(-250.0, -1750.0, -100.0), false},
        {2, Vector3d(-250.0, -1750.0, -100.0), true},
        {1, Vector3d(-250.0, -1750.0, -100.0), true},
        {1, Vector3d(-250.0, -1750.0, -199.0), true},
        // Touching the board, beside it or below it is no trap.
        {1, Vector3d(-250.0, -1750.0, 0.0), false},
        {1, Vector3d(-250.0, -1750.0, -200.0), false},
        {1, Vector3d(2500.0, 0.0, -100.0), false},
        {1, Vector3d(-2600.0, 0.0, -100.0), false},
        {1, Vector3d(0.0, 0.0, 30.0), false},
    };
    isPaused = true; // only the position decides
    for (const auto& c : cases) {
        setVersion(c.version);
        balloon = Balloon(50.0, c.at);
        advanceFrame(1.0 / 60.0);
        const Vector3d expected = c.putBack ? BALLOON_START : c.at;
        EXPECT_EQ(balloon.position.x, expected.x)
            << "v" << c.version << " at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
        EXPECT_EQ(balloon.position.z, expected.z)
            << "v" << c.version << " at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

// While the window cannot be seen the idle call draws nothing and sleeps; the balloon and the
// camera go on.
class VisibilityTest : public FrameLoopTest {
protected:
    void SetUp() override {
        FrameLoopTest::SetUp();
        ignoredRedisplays = 0;
        postRedisplay = ignoreRedisplay;
    }
    void TearDown() override {
        windowStatusFn(GLUT_FULLY_RETAINED);
        postRedisplay = glutPostRedisplay;
    }
};

TEST_F(VisibilityTest, HiddenOrCoveredWindowSleepsAndDrawsNothingWhileTheSceneGoesOn) {
    const struct {
        int state;
        bool shown;
    } cases[] = {{GLUT_HIDDEN, false},
                 {GLUT_FULLY_COVERED, false},
                 {GLUT_PARTIALLY_RETAINED, true},
                 {GLUT_FULLY_RETAINED, true}};
    for (const auto& c : cases) {
        windowStatusFn(c.state);
        EXPECT_EQ(windowShown(), c.shown) << "state " << c.state;
        update(); // a measured step from here on
        balloon = Balloon(50.0, Vector3d(0.0, 0.0, 5000.0));
        camera.setTarget(Vector3d(), Vector3d());
        ignoredRedisplays = 0;
        windowTitle = "kept";
        const int start = getMilliCount();
        constexpr int CALLS = 5;
        for (int i = 0; i < CALLS; ++i) {
            update();
        }
        const int spent = getMilliSpan(start);
        EXPECT_EQ(ignoredRedisplays, c.shown ? CALLS : 0) << "state " << c.state;
        EXPECT_EQ(windowTitle == "kept", !c.shown) << windowTitle;
        if (!c.shown) {
            EXPECT_GE(spent, CALLS * (HIDDEN_IDLE_SLEEP_MS - 1)) << "state " << c.state;
        }
        // Gravity acted over the time that passed, and the camera followed.
        EXPECT_LT(balloon.velocity.z, 0.0) << "state " << c.state;
        testsupport::expectNear(camera.target, balloon.position, 0.0);
    }
}

// Frames timed by the clock are paced by the cap: the intervals, and with them the step that "."
// takes while paused, come out at 1/cap.
class FramePacingTest : public VisibilityTest {};

TEST_F(FramePacingTest, TheCapSetsTheIntervalsAndTheSingleStep) {
    // The step averages the last 99 intervals: 100 calls at the cap fill it with them alone.
    const struct {
        int cap;
        int calls;
    } cases[] = {{30, 20}, {60, 100}};
    for (const auto& c : cases) {
        frameRateCap = c.cap;
        ASSERT_TRUE(frameDue()); // starts the count
        update();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.calls; ++i) {
            ASSERT_TRUE(frameDue());
            update();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Never faster than the cap; slower only by what a loaded machine adds.
        EXPECT_GE(seconds, (c.calls - 0.5) / c.cap) << c.cap;
        EXPECT_LT(seconds, 3.0 * c.calls / c.cap) << c.cap;
    }
    // What "." steps by while paused.
    EXPECT_NEAR(singleStep(), 1.0 / 60.0, 0.004);
}

TEST_F(FramePacingTest, NoCapWaitsForNothingAndARecordedStepIsNotPaced) {
    frameRateCap = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(frameDue());
        update();
    }
    // Twenty capped frames would take a third of a second.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
    frameRateCap = 60;
    frameStepSource = [] { return 1.0 / 60.0; };
    const auto replayed = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(frameDue());
        update();
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - replayed).count(), 0.2);
    frameStepSource = getTimeStep;
}

// Paused, with nothing that changes the picture, no frame is asked for; input, the camera's own
// zoom, a timed line or the balloon going on draw again.
TEST_F(FramePacingTest, APausedStillSceneDrawsNothingUntilSomethingChanges) {
    frameRateCap = 0;
    resetNotices();
    noteKeyPressed(); // no start hint
    setVersion(1);    // no automatic zoom
    isPaused = true;
    const auto redisplaysOver = [](int calls) {
        ignoredRedisplays = 0;
        for (int i = 0; i < calls; ++i) {
            update();
        }
        return ignoredRedisplays;
    };
    redisplaysOver(2); // the frame after the pause is drawn once
    EXPECT_EQ(redisplaysOver(5), 0);
    const struct {
        const char* what;
        void (*change)();
        int redisplays;
    } wakes[] = {
        {"input", [] { noteInput(); }, 1},
        {"a reshape", [] { reshapeDrawnWindow(640, 480); }, 1},
        {"the camera turned", [] { camera.rotate(5.0); }, 1},
        {"a notice, until it goes", [] { postNotice("Saved x.png"); }, 5},
        {"going on", [] { isPaused = false; }, 5},
    };
    for (const auto& w : wakes) {
        isPaused = true;
        redisplaysOver(2);
        w.change();
        EXPECT_EQ(redisplaysOver(5), w.redisplays) << w.what;
    }
    // A replay's frames, with their steps from elsewhere, are each drawn.
    isPaused = true;
    redisplaysOver(2);
    frameStepSource = [] { return 1.0 / 60.0; };
    EXPECT_EQ(redisplaysOver(5), 5);
    frameStepSource = getTimeStep;
    // A camera zooming by itself (version 2 on) keeps drawing while it moves.
    isPaused = true;
    setVersion(3);
    camera.zoomOut(3.0);
    EXPECT_GT(redisplaysOver(5), 0);
    resetNotices();
    reshapeDrawnWindow(800, 600);
}

// The frame loop's frame is the step itself: the same measured steps give the same state whether
// they come through advanceFrame or straight through stepScene.
TEST_F(FrameLoopTest, TheFrameLoopAdvancesTheSceneThroughTheStep) {
    const FrameState start = captureFrameState();
    for (int i = 0; i < 50; ++i) {
        advanceFrame(0.016 + i * 1e-4);
    }
    const FrameState looped = captureFrameState();
    restoreFrameState(start);
    for (int i = 0; i < 50; ++i) {
        stepScene(0.016 + i * 1e-4);
    }
    EXPECT_TRUE(sameFrameState(looped, captureFrameState()));
}

} // namespace
