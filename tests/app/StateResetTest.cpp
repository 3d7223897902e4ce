// The shared reset between tests puts each concern of the shell back at its start: what one test
// leaves behind in the frame loop, the notices, a recording or a replay does not reach the next.
#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/input/Input.h"
#include "app/Settings.h"
#include "app/session/Recorder.h"
#include "app/session/Replayer.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "base/SessionReader.h"
#include "base/Utilities.h"
#include "SceneSetup.h"
#include "support/ScratchDir.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

int redisplays = 0;
void countRedisplay() { ++redisplays; }

class StateResetTest : public apptest::SceneTest {
protected:
    void TearDown() override { postRedisplay = glutPostRedisplay; }
};

// The same paused, still scene set up from the start state each time.
void startPausedStillScene() {
    testsupport::resetGlobals();
    postRedisplay = countRedisplay;
    frameRateCap = 0;
    noteKeyPressed(); // no start hint
    setVersion(1);    // no automatic zoom
    isPaused = true;
    redisplays = 0;
}

TEST_F(StateResetTest, TheFrameLoopForgetsTheFrameItDrewAndTheRateItShowed) {
    startPausedStillScene();
    update();
    update();
    update();
    // The first frame is drawn, the ones that would show the same are not.
    ASSERT_EQ(redisplays, 1);
    advanceFrame(0.0, 0.02);
    ASSERT_DOUBLE_EQ(shownFrameRate(), 50.0);

    // The very same scene after the reset: its first frame is drawn again, nothing is shown yet.
    startPausedStillScene();
    EXPECT_DOUBLE_EQ(shownFrameRate(), 0.0);
    update();
    EXPECT_EQ(redisplays, 1);
}

TEST_F(StateResetTest, TheNoticeAndTheKeyPressedAreForgotten) {
    postNotice("Saved x.png");
    noteKeyPressed();
    OverlayValues before;
    fillNoticeValues(before, getMilliCount());
    ASSERT_EQ(before.notice, "Saved x.png");
    ASSERT_FALSE(before.hintShown);

    testsupport::resetGlobals();
    const int now = getMilliCount();
    OverlayValues after;
    fillNoticeValues(after, now);
    EXPECT_EQ(after.notice, "");
    EXPECT_EQ(after.noticeAge, 0.0);
    EXPECT_TRUE(after.hintShown);
}

TEST_F(StateResetTest, ADragBegunIsOverAfterTheReset) {
    mouseFn(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    const double before = camera.angle;
    mouseMotionFn(130, 100);
    ASSERT_NE(camera.angle, before); // the drag turns the camera

    testsupport::resetGlobals();
    const double startAngle = camera.angle;
    const double startElevation = camera.elevation;
    mouseMotionFn(160, 130);
    EXPECT_EQ(camera.angle, startAngle);
    EXPECT_EQ(camera.elevation, startElevation);
}

// A recording left open is closed whole, and a prepared replay is no longer running. In a child
// process: a recording catches the end signals and registers its closing at exit. The child ends
// through _exit, which leaves the window system's connection, shared with this process, alone.
TEST_F(StateResetTest, AnOpenRecordingIsClosedWholeAndAPreparedReplayStops) {
    const testsupport::ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string file = dir.path("reset.nimrec");
    constexpr int FRAMES = 3;
    EXPECT_EXIT(
        {
            recorder::start(file);
            for (int i = 0; i < FRAMES; ++i) {
                recorder::endFrame(1.0 / 60.0);
            }
            const bool recording = recorder::active();
            testsupport::resetGlobals();
            const bool stillRecording = recorder::active();
            checkReplay = true; // no window size is asked for
            replayer::prepare(file);
            const bool replaying = replayer::active();
            testsupport::resetGlobals();
            _exit(recording && !stillRecording && replaying && !replayer::active() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    std::ifstream in(file, std::ios::binary);
    SessionRecording recorded;
    const SessionReadResult result = readSession(in, recorded);
    EXPECT_EQ(result.status, SessionStatus::Complete);
    EXPECT_EQ(recorded.frames.size(), static_cast<std::size_t>(FRAMES));
}

} // namespace
