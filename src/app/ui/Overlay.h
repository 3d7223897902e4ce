#pragma once
// Text over the finished scene: the help panel that "h" toggles (the keys and the running
// state), the line that says the balloon is paused, the start hint and the last notice (where
// the last frame was saved, or why it was not).

#include <string>
#include <vector>

/// Shown while the balloon is paused, with or without the help overlay, before the frame number.
constexpr const char* PAUSE_LINE = "Paused - press space to go on";
/// Shown while space holds a replay, below the balloon's own pause line, before the frame number.
constexpr const char* REPLAY_PAUSE_LINE = "Replay paused - press space to go on";
/// Shown in the top-left corner for the first few seconds after start, until a key is pressed.
constexpr const char* HINT_LINE = "Press h for help";
/// Space between a text panel and the window's edges, in pixels.
constexpr int TEXT_MARGIN = 10;
/// Width of a character of the panels' normal, fixed-width font (GLUT's 9 by 15), in pixels.
constexpr int TEXT_CHARACTER_WIDTH = 9;
/// How long a notice shows, in seconds from when it was posted.
constexpr double NOTICE_SECONDS = 2.0;

/// What the overlay shows, handed to it by the display pass.
struct OverlayValues {
    /// The help overlay is shown ("h").
    bool helpShown = false;
    bool paused = false;
    /// A replay is held by space (the balloon's own pause is the recording's).
    bool replayHeld = false;
    int version = 3;
    /// The animation speed factor.
    double speedup = 1.0;
    /// The frame rate the title shows, in frames per second.
    double rate = 0.0;
    /// Frames stepped since start-up.
    long long frame = 0;
    /// The start hint (HINT_LINE) shows: the first few seconds after start, until a key is pressed.
    bool hintShown = false;
    /// The last notice posted, such as "Saved /home/me/nimbrel-0001.png"; none when empty.
    std::string notice;
    /// Seconds since the notice was posted.
    double noticeAge = 0.0;
};

/// The help overlay's lines, top to bottom: the keys and what they do, then the version mode,
/// the animation speed factor, "paused" while paused, the frame number and the frame rate in
/// frames per second.
std::vector<std::string> overlayLines(const OverlayValues& values);

/// The line shown while paused: PAUSE_LINE and the frame number.
std::string pauseLine(long long frame);
/// The line shown while a replay is held: REPLAY_PAUSE_LINE and the frame number.
std::string replayPauseLine(long long frame);

/// Whether the notice shows: there is one, posted less than NOTICE_SECONDS ago.
bool noticeShows(const OverlayValues& values);

/// Draws blocks of lines over the current frame, each on a dark panel whose top-left corner is
/// at (left, top) in window pixels from the top left, in the overlay's font (GLUT's 9 by 15, or
/// Helvetica 10 for a small block) and colours. Every OpenGL state it touches is put back as it was.
struct TextBlock {
    std::vector<std::string> lines;
    int left = 0;
    int top = 0;
    /// Set in the small font, for a panel that leaves more of the scene in view.
    bool small = false;
};
void drawTextBlocks(const std::vector<TextBlock>& blocks);

/// Draws, over the current frame and before the buffer swap, each part that shows, in GLUT's
/// bitmap fonts on dark panels: in the top-left corner the help panel (small, so that the balloon
/// stays in view) or else the start hint; in the bottom-left corner the pause line, and the
/// notice there or just above the pause line. Every OpenGL state it touches is put back as it
/// was; when no part shows it makes no OpenGL call at all.
void drawOverlay(const OverlayValues& values);
