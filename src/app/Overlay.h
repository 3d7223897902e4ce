#pragma once
// Text over the finished scene: the help overlay that "h" toggles (the keys and the running
// state) and the line that says the balloon is paused.

#include <string>
#include <vector>

/// Whether the help overlay is drawn; off at start, "h" toggles it.
extern bool overlayShown;

/// Shown while the balloon is paused, with or without the help overlay.
constexpr const char* PAUSE_LINE = "Paused - press space to go on";

/// The help overlay's lines, top to bottom: the keys and what they do, then the version mode,
/// the animation speed factor, "paused" while paused, and the frame rate in frames per second.
std::vector<std::string> overlayLines(int version, double speedup, bool paused, double rate);

/// Draws, over the current frame and before the buffer swap, the help overlay in the top-left
/// corner when it is shown and PAUSE_LINE in the bottom-left corner while paused, in GLUT's
/// bitmap font on a dark panel. Every OpenGL state it touches is put back as it was; when
/// neither shows it makes no OpenGL call at all.
void drawOverlay();
