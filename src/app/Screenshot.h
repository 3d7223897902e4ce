#pragma once
// Saving the window's frame as a BMP file (F12).

#include <string>

/// Writes the window's back buffer as a 24-bit BMP file, bottom row first as BMP stores it, so
/// the picture stays upright, replacing any file of that name. Returns false, with a message on
/// standard error, on failure; a file that could not be written whole is removed.
bool writeFrameBuffer(const std::string& fileName);

/// Draws the frame again and saves it as the first nimbrel-NNNN.bmp (from 0001) that does not
/// exist yet in the working folder, created exclusively so that programs saving side by side
/// never share a name, announcing "Saved <name>" on standard output once the file holds the
/// whole frame. A write that fails removes its file and says why once on standard error.
/// While the window is larger than the renderer can draw, it says so and saves nothing.
/// Returns the name, or an empty string when nothing was saved.
std::string saveScreenshot();
