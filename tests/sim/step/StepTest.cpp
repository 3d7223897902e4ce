// The scene's one-frame step and the frame state it reads and changes: capturing and restoring
// gives the same next frame, a flipped bit is noticed, and only frames that move the balloon
// count.

#include "sim/step/Step.h"
#include "base/Utilities.h"
#include "StepFixture.h"

#include <gtest/gtest.h>

namespace {

class StepTest : public steptest::StepFixture {
protected:
    // A state with a little of everything going on: moving, spinning, zoomed, switched and sped up.
    void stirScene(int frames) {
        balloon.addImpulse(20.0, 10.0, camera.eye);
        balloon.addBoost();
        speedupFactor = 2.5;
        setVersion(2);
        for (int i = 0; i < frames; ++i) {
            stepScene(1.0 / 60.0 + i * 1e-4);
        }
    }
};

TEST_F(StepTest, RestoringACapturedStateGivesTheSameNextFrames) {
    stirScene(40);
    const FrameState saved = captureFrameState();
    for (int i = 0; i < 30; ++i) {
        stepScene(0.02);
    }
    const FrameState first = captureFrameState();
    ASSERT_FALSE(sameFrameState(saved, first));

    // Whatever happened since, the restored state steps into exactly the same frames.
    balloon = Balloon(50.0, Vector3d(0.0, 0.0, 3000.0));
    speedupFactor = 7.0;
    isPaused = true;
    overlayShown = true;
    setVersion(1);
    Camera::zoomInCount = 99;
    restoreFrameState(saved);
    EXPECT_TRUE(sameFrameState(saved, captureFrameState()));
    for (int i = 0; i < 30; ++i) {
        stepScene(0.02);
    }
    EXPECT_TRUE(sameFrameState(first, captureFrameState()));
}

// A paused frame only moves the camera: the frame number, which the pause line shows and "."
// and "," move, stays.
TEST_F(StepTest, OnlyStepsThatMoveTheBalloonCountAFrame) {
    const long long start = frameNumber();
    stepScene(0.01);
    isPaused = true;
    stepScene(0.01);
    stepScene(0.5);
    EXPECT_EQ(frameNumber(), start + 1);
    isPaused = false;
    stepScene(0.01);
    FrameState state = captureFrameState();
    EXPECT_EQ(state.frameNumber, start + 2);
    state.frameNumber = 7;
    restoreFrameState(state);
    EXPECT_EQ(frameNumber(), 7);
}

// Each field of the state, changed in one bit, makes it a different state.
TEST_F(StepTest, ABitFlippedInAnyFieldMakesADifferentState) {
    stirScene(10);
    const FrameState base = captureFrameState();
    for (const steptest::StateChange& c : steptest::stateChanges()) {
        FrameState changed = base;
        c.apply(changed);
        EXPECT_FALSE(sameFrameState(base, changed)) << c.field;
    }
    FrameState overlay = base;
    overlay.overlayShown = !overlay.overlayShown;
    EXPECT_FALSE(sameFrameState(base, overlay)) << "overlay";
    EXPECT_TRUE(sameFrameState(base, base));
}

} // namespace
