// Single steps forwards and back while paused: stepOneFrame is one frame of the last step with the
// balloon moving, stepBackOneFrame puts back the state before the newest frame, and the ring of
// kept states is bounded. The checksum that recordings keep covers every field of the state but
// the help overlay.

#include "sim/step/FrameHistory.h"
#include "sim/step/Step.h"
#include "StepFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RewindTest : public steptest::StepFixture {
protected:
    // A run under way: pushed sideways, sped up a little, then paused at a frame of its own.
    void runThenPause(int frames, double step) {
        balloon.addImpulse(20.0, 10.0, camera.eye);
        speedupFactor = 1.5;
        for (int i = 0; i < frames; ++i) {
            stepScene(step);
        }
        isPaused = true;
    }
};

TEST_F(RewindTest, FiveStepsForwardThenFiveBackGiveTheFirstStateBitForBit) {
    runThenPause(40, 0.017);
    // Paused frames go on moving the camera before the first step.
    stepScene(0.02);
    const FrameState first = captureFrameState();
    for (int i = 0; i < 5; ++i) {
        stepOneFrame();
    }
    EXPECT_EQ(frameNumber(), first.frameNumber + 5);
    EXPECT_FALSE(sameFrameState(first, captureFrameState()));
    EXPECT_TRUE(isPaused);
    for (int i = 0; i < 5; ++i) {
        stepBackOneFrame();
    }
    EXPECT_TRUE(sameFrameState(first, captureFrameState()));
}

// "." is the frame that the last measured step would have given with the balloon running.
TEST_F(RewindTest, AStepForwardIsOneFrameOfTheLastStep) {
    runThenPause(10, 0.013);
    stepScene(0.021);
    const FrameState paused = captureFrameState();
    stepOneFrame();
    const FrameState stepped = captureFrameState();

    restoreFrameState(paused);
    isPaused = false;
    stepScene(0.021);
    FrameState expected = captureFrameState();
    expected.isPaused = true;
    EXPECT_TRUE(sameFrameState(stepped, expected));
}

TEST_F(RewindTest, BeforeAnyFrameAStepIsASixtiethOfASecond) {
    EXPECT_DOUBLE_EQ(singleStep(), 1.0 / 60.0);
    isPaused = true;
    const FrameState start = captureFrameState();
    stepOneFrame();
    const FrameState stepped = captureFrameState();
    restoreFrameState(start);
    isPaused = false;
    stepScene(1.0 / 60.0);
    FrameState expected = captureFrameState();
    expected.isPaused = true;
    EXPECT_TRUE(sameFrameState(stepped, expected));
}

// Back past the pause: the frames from before it come back, still paused and with the help
// overlay as the viewer has it now.
TEST_F(RewindTest, SteppingBackKeepsThePauseAndTheOverlay) {
    for (int i = 0; i < 3; ++i) {
        stepScene(0.016);
    }
    const FrameState threeFramesIn = captureFrameState();
    stepScene(0.016);
    isPaused = true;
    overlayShown = true;
    stepBackOneFrame();
    FrameState expected = threeFramesIn;
    expected.isPaused = true;
    expected.overlayShown = true;
    EXPECT_TRUE(sameFrameState(expected, captureFrameState()));
}

// Going on from a rewound frame drops the frames after it: the ring holds only what was
// stepped to get here, and the next steps start from the rewound state.
TEST_F(RewindTest, GoingOnFromARewoundFrameDropsTheFramesAfterIt) {
    runThenPause(20, 0.016);
    const int kept = framesKept();
    for (int i = 0; i < 4; ++i) {
        stepOneFrame();
    }
    stepBackOneFrame();
    stepBackOneFrame();
    EXPECT_EQ(framesKept(), kept + 2);
    const FrameState rewound = captureFrameState();
    stepOneFrame();
    EXPECT_EQ(framesKept(), kept + 3);
    stepBackOneFrame();
    EXPECT_TRUE(sameFrameState(rewound, captureFrameState()));
}

TEST_F(RewindTest, TheRingKeepsItsCapacityAndNoMore) {
    constexpr int CAPACITY = FrameHistory::REWIND_CAPACITY;
    // At least ten seconds at a thousand frames a second.
    static_assert(CAPACITY >= 10 * 1000, "the ring must hold ten seconds of fast frames");
    for (int i = 0; i < CAPACITY + 25; ++i) {
        stepScene(0.001);
    }
    EXPECT_EQ(framesKept(), CAPACITY);
    isPaused = true;
    const long long last = frameNumber();
    for (int i = 0; i < CAPACITY; ++i) {
        ASSERT_TRUE(stepBackOneFrame()) << i;
    }
    // The oldest frame kept is the one before the newest CAPACITY frames.
    EXPECT_EQ(frameNumber(), last - CAPACITY);
    EXPECT_FALSE(stepBackOneFrame());
    EXPECT_EQ(frameNumber(), last - CAPACITY);
}

TEST(FrameHistoryTest, PopsInTheReverseOrderOfPushesAndWrapsRound) {
    FrameHistory ring;
    FrameState s;
    EXPECT_FALSE(ring.pop(s));
    const int n = FrameHistory::REWIND_CAPACITY + 3;
    for (int i = 0; i < n; ++i) {
        s.frameNumber = i;
        ring.push(s);
    }
    for (int i = n - 1; i >= 3; --i) {
        ASSERT_TRUE(ring.pop(s));
        ASSERT_EQ(s.frameNumber, i);
    }
    EXPECT_FALSE(ring.pop(s));
    EXPECT_EQ(ring.size(), 0);
}

// Each field that decides the next frames changes the checksum; the help overlay does not, so a
// viewer who toggles it during a replay does not make the replay diverge.
TEST_F(RewindTest, TheChecksumCoversEveryFieldButTheOverlay) {
    runThenPause(10, 0.016);
    const FrameState base = captureFrameState();
    const std::uint32_t sum = frameStateChecksum(base);
    for (const steptest::StateChange& c : steptest::stateChanges()) {
        FrameState changed = base;
        c.apply(changed);
        EXPECT_NE(frameStateChecksum(changed), sum) << c.field;
    }
    FrameState overlay = base;
    overlay.overlayShown = !overlay.overlayShown;
    EXPECT_EQ(frameStateChecksum(overlay), sum);
}

} // namespace
