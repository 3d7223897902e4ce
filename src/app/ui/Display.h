#pragma once
// The display pass: one complete frame of the scene.

#include "sim/step/Step.h"

/// The scene the display pass draws (the world, the balloon, the obstacles, the camera) and the
/// settings its overlay shows (the speed factor, the pause, the help overlay), as the frame step
/// is handed its own: bound once at start-up; every pointer must be set before the first frame.
void bindDisplayScene(const StepScene& scene);

/// Draws the frame into the current draw buffer without swapping: blending by version, sky box
/// and board, from version 2 the stencilled shadows and the obstacles, then the balloon. Draws
/// nothing and returns false while the window is larger than the renderer can draw
/// (clearWithinDrawableWindow). A quit that waits leaves the rest of a long frame undrawn
/// (quitPending), unless whole is set, as it is for a frame that is to be saved.
bool drawScene(bool whole = false);
/// Whether the last drawScene drew the whole frame: false when a waiting quit cut it short.
bool sceneDrawnWhole();
/// Puts the drawing's own state back as at start-up: the shadow projection computed again from the
/// world's first light at the next frame, the occlusion grid empty, no frame cut short.
void resetDisplay();

/// Called by displayFn between the scene and the overlay, while the back buffer holds the scene
/// alone (a replay saves its frames there); none in normal use.
extern void (*sceneDrawnHook)();

/// Set while space holds a replay, for the overlay's line that says so; false in normal use.
extern bool replayHeld;
/// Set while a replay runs, for the help's list of the replay's own keys; false in normal use.
extern bool replayRunning;
/// Set once the replay is over, for the overlay's line that says so; false in normal use.
extern bool replayFinished;

/// The display callback: drawScene, sceneDrawnHook if set, the overlay's text (drawOverlay), the
/// buffer swap and the "After display" error checkpoint.
void displayFn();
