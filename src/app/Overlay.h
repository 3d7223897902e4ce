#pragma once
// Text over the finished scene: the help overlay that "h" toggles (the keys and the running
// state) and the line that says the balloon is paused.

#include <string>
#include <vector>

/// Shown while the balloon is paused, with or without the help overlay, before the frame number.
constexpr const char* PAUSE_LINE = "Paused - press space to go on";

/// What the overlay shows, handed to it by the display pass.
struct OverlayValues {
    /// The help overlay is shown ("h").
    bool helpShown = false;
    bool paused = false;
    int version = 3;
    /// The animation speed factor.
    double speedup = 1.0;
    /// The frame rate the title shows, in frames per second.
    double rate = 0.0;
    /// Frames stepped since start-up.
    long long frame = 0;
};

/// The help overlay's lines, top to bottom: the keys and what they do, then the version mode,
/// the animation speed factor, "paused" while paused, the frame number and the frame rate in
/// frames per second.
std::vector<std::string> overlayLines(const OverlayValues& values);

/// The line shown while paused: PAUSE_LINE and the frame number.
std::string pauseLine(long long frame);

/// Draws blocks of lines over the current frame, each on a dark panel whose top-left corner is
/// at (left, top) in window pixels from the top left, in the overlay's font and colours. Every
/// OpenGL state it touches is put back as it was.
struct TextBlock {
    std::vector<std::string> lines;
    int left = 0;
    int top = 0;
};
void drawTextBlocks(const std::vector<TextBlock>& blocks);

/// Draws, over the current frame and before the buffer swap, the help overlay in the top-left
/// corner when it is shown and the pause line in the bottom-left corner while paused, in GLUT's
/// bitmap font on a dark panel. Every OpenGL state it touches is put back as it was; when
/// neither shows it makes no OpenGL call at all.
void drawOverlay(const OverlayValues& values);
