#pragma once
// Saving the window's frame as a PNG file (F12).

#include <string>

/// Writes the window's back buffer as an 8-bit RGB PNG file, upright, replacing any file of that
/// name (for the tools that look at frames). Returns false, with a message on standard error, on
/// failure; a file that could not be written whole is removed.
bool writeFrameBuffer(const std::string& fileName);

/// Writes the window's back buffer as an 8-bit RGB PNG file, upright, under a new fileName. The
/// frame is read back once and encoded from there into fileName.part, created exclusively, which
/// takes the name fileName once it is whole, so that no cut file is ever left under that name.
/// Nothing already there is written through or replaced: a name that is taken (a file, a link,
/// a FIFO) fails. The memory it adds is one copy of the frame and libpng's small buffers.
/// Returns false, with why set, on failure, leaving no file of its own behind.
bool writeFrameFile(const std::string& fileName, std::string& why);

/// Draws the frame again and saves it as the first nimbrel-NNNN.png (from 0001, going on past
/// 9999 to 10000 and beyond) that does not exist yet in the working folder, created exclusively
/// so that programs saving side by side never share a name, announcing "Saved <name>" on standard
/// output once the file holds the whole frame, and "Saved <full path>" in the window (postNotice).
/// Where the working folder takes no new file (EACCES, EPERM, EROFS), the frame goes to the
/// Nimbrel folder of the user's pictures folder (picturesFolder), made if missing, and both lines
/// name its whole path.
/// A write that fails removes its file and says why once on standard error and in the window.
/// While the window is larger than the renderer can draw, it says so and saves nothing.
/// Returns the name, or an empty string when nothing was saved.
std::string saveScreenshot();
