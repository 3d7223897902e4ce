#pragma once
// One frame of the scene: the step that the frame loop, a replay, the tests and the benchmarks all
// advance the scene by, and the state of a frame captured into one value that can be put back.

#include "scene/Camera.h"
#include "sim/Balloon.h"

/// Longest step handed to the simulation, in seconds; a longer frame is cut to it.
constexpr double MAX_TIME_STEP = 0.1;

/// Equal sub-steps that one frame's simulated step is cut into at a speed factor:
/// ceil(factor) above 1, so that no sub-step is longer than the measured one; 1 otherwise.
int subStepCount(double speedup);

/// Everything one frame reads and changes: the balloon, the camera with its zoom counters, the
/// version mode, the speed factor, the pause, the help overlay and the number of frames stepped.
/// Restoring a captured state and stepping gives exactly the frame that followed the capture.
struct FrameState {
    Balloon balloon;
    Camera camera;
    int zoomInCount = 0;
    int zoomOutCount = 0;
    int version = 3;
    double speedupFactor = 1.0;
    bool isPaused = false;
    bool overlayShown = false;
    /// Frames stepped since start-up.
    long long frameNumber = 0;
};

/// The frame state as the globals hold it now.
FrameState captureFrameState();
/// Puts a captured state back into the globals.
void restoreFrameState(const FrameState& state);
/// Whether two states are the same bit for bit (a NaN equals the same NaN).
bool sameFrameState(const FrameState& a, const FrameState& b);

/// Advances the scene by one frame for a measured step in seconds: the step is limited to
/// MAX_TIME_STEP and, unless paused, scaled by speedupFactor and run as subStepCount equal
/// sub-steps of collisions and motion; a balloon whose centre has left the sky box, or is caught
/// inside the solid board, is put back at its start at rest; the camera follows the balloon and
/// zooms, even while paused. Counts the frame.
void stepScene(double measuredStep);

/// Frames stepped since start-up (or since the state last restored was captured).
long long frameNumber();
