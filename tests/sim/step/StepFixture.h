#pragma once
// The frame step's tests: a scene of their own (the program's world, the balloon at its start,
// three obstacles in its way and the start camera), bound to the step with no window and no GL,
// and the smallest change to each field of a frame's state.

#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"
#include "sim/step/Rules.h"
#include "sim/step/Step.h"

#include <gtest/gtest.h>

#include <vector>

namespace steptest {

/// The smallest change to one field of a frame's state, named for the test's messages.
struct StateChange {
    const char* field;
    void (*apply)(FrameState&);
};

/// One StateChange for each field of FrameState that decides the frames to come: every field
/// but overlayShown.
const std::vector<StateChange>& stateChanges();

/// Fixture of the step's tests: the scene built and bound, version 3, the step's own state as at
/// start-up; the step's state is forgotten again when the test ends.
class StepFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    World world{SKY_BOX_BOUNDS, BOARD_BOUNDS, BOARD_SQUARES, BOARD_SQUARES};
    Balloon balloon;
    ObjectSet objects;
    Camera camera;
    double speedupFactor = 1.0;
    bool isPaused = false;
    bool overlayShown = false;
};

} // namespace steptest
