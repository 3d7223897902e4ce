#pragma once
// The display pass: one complete frame of the scene.

/// Draws the frame into the current draw buffer without swapping: blending by version, sky box
/// and board, from version 2 the stencilled shadows and the obstacles, then the balloon. Draws
/// nothing and returns false while the window is larger than the renderer can draw
/// (clearWithinDrawableWindow).
bool drawScene();

/// The display callback: drawScene, the overlay's text (drawOverlay), the buffer swap and the
/// "After display" error checkpoint.
void displayFn();
