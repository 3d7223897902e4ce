#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "SceneSetup.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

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

TEST_F(FrameLoopTest, StepIsLimitedThenScaledBySpeedupAndFrozenByPause) {
    const struct {
        double measured;
        double speedup;
        bool paused;
        double simulated; // the step the balloon moves by
    } cases[] = {
        {0.05, 1.0, false, 0.05},  {0.05, 2.0, false, 0.1},
        {0.1, 1.0, false, 0.1}, // exactly at the limit: unchanged
        {0.5, 1.0, false, 0.1}, // a stall is cut to 0.1
        {0.5, 3.0, false, 0.3}, // the factor applies after the limit
        {0.05, 0.5, false, 0.025}, {0.05, 2.0, true, 0.0},
        {0.0, 1.0, false, 0.0}, // the very first frame
    };
    for (const auto& c : cases) {
        balloon = Balloon(50.0, Vector3d(0.0, 0.0, 5000.0));
        speedupFactor = c.speedup;
        isPaused = c.paused;
        advanceFrame(c.measured);
        EXPECT_NEAR(balloon.velocity.z, -50.0 * c.simulated, 1e-12)
            << c.measured << " s at x" << c.speedup << (c.paused ? ", paused" : "");
        testsupport::expectNear(balloon.position, Vector3d(0.0, 0.0, 5000.0), 0.0);
    }

    // A moving balloon travels by its velocity over the scaled step.
    balloon = Balloon(50.0, Vector3d(0.0, 0.0, 5000.0));
    balloon.velocity = Vector3d(100.0, 0.0, 0.0);
    speedupFactor = 2.0;
    isPaused = false;
    advanceFrame(0.05);
    testsupport::expectNear(balloon.position, Vector3d(10.0, 0.0, 5000.0), 1e-9);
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
        {3, 0.4, "Tevrin - Nimbrel(v3) (FPS: 10.000000)"},
        {1, 0.0, "Tevrin - Nimbrel(v1) (FPS: inf)"},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        advanceFrame(c.measured);
        EXPECT_EQ(windowTitle, c.title);
    }
}

TEST_F(FrameLoopTest, UpdateRewritesTheTitleEveryFrame) {
    // The first step measured is 0 (an infinite rate), later ones finite; both name the version.
    for (const int version : {2, 3}) {
        setVersion(version);
        update();
        const std::string prefix = "Tevrin - Nimbrel(v" + std::to_string(version) + ") (FPS: ";
        EXPECT_EQ(windowTitle.compare(0, prefix.size(), prefix), 0) << windowTitle;
        EXPECT_EQ(windowTitle.back(), ')');
    }
}

// Asks the window's manager-facing side to close, as a window manager's close button does.
void sendDeleteWindow() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

TEST(WindowCloseTest, ClosingTheWindowEndsTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            apptest::ensureSceneInitialised();
            registerCallbacks();
            sendDeleteWindow();
            // The message makes a round trip through the X server: give it a few seconds.
            const int start = getMilliCount();
            while (getMilliSpan(start) < 5000) {
                glutMainLoopEvent();
            }
            std::exit(3); // still running: the close was not honoured
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
