#pragma once
// The display pass: one complete frame of the scene, and saving a frame as a BMP file.

#include <string>

/// Draws the frame into the current draw buffer without swapping: blending by version, sky box
/// and board, from version 2 the stencilled shadows and the obstacles, then the balloon.
void drawScene();

/// The display callback: drawScene, the buffer swap and the "After display" error checkpoint.
void displayFn();

/// Writes the window's back buffer as a 24-bit BMP file, bottom row first as BMP stores it, so
/// the picture stays upright. Returns false, with a message on standard error, on failure.
bool writeFrameBuffer(const std::string& fileName);

/// Draws the frame again and saves it as the first nimbrel-NNNN.bmp (from 0001) that does not
/// exist yet in the working folder, announcing "Saved <name>" on standard output. Returns the
/// name, or an empty string when nothing was saved.
std::string saveScreenshot();
