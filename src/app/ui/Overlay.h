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
/// Shown from the end of a replay until the program ends.
constexpr const char* REPLAY_FINISHED_LINE = "Replay finished - q to quit";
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
    /// A replay runs: the help lists the replay's own keys.
    bool replaying = false;
    /// The replay is over (REPLAY_FINISHED_LINE shows).
    bool replayFinished = false;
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
    /// Dots per inch of the screen, which the text's size follows; 0 asks the window system
    /// (screenDotsPerInch, app/window/WindowRequests.h).
    double screenDpi = 0.0;
};

/// The bitmap fonts a text panel is set in: GLUT's fixed-width 9 by 15 (the error window's), and
/// the proportional Helvetica in three sizes, the overlay's family. Times 24 is set nowhere now.
enum class TextFont { FIXED_9_BY_15, HELVETICA_10, HELVETICA_12, HELVETICA_18, TIMES_24 };

/// The help overlay's lines, top to bottom: the keys and what they do (during a replay only the
/// replay's own), then the version mode, the animation speed factor, the frame number and the
/// frame rate in frames per second, or "paused" in its place while the balloon or the replay is
/// paused (no frame is timed then).
std::vector<std::string> overlayLines(const OverlayValues& values);

/// The line shown while paused: PAUSE_LINE and the frame number.
std::string pauseLine(long long frame);
/// The line shown while a replay is held: REPLAY_PAUSE_LINE and the frame number.
std::string replayPauseLine(long long frame);

/// The same keys and state in short lines, for a window too small for overlayLines in any font.
std::vector<std::string> compactOverlayLines(const OverlayValues& values);

/// Whether the notice shows: there is one, posted less than NOTICE_SECONDS ago.
bool noticeShows(const OverlayValues& values);

/// A window rectangle in pixels from the top left: [left, right) x [top, bottom).
struct PanelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The part of a window of width x height that the help panel keeps clear of: the middle fifth
/// each way, where the balloon is.
PanelRect middleOfWindow(int width, int height);

/// The overlay's font for text of nominal pixels at 96 dpi on a screen of dpi dots per inch:
/// the largest Helvetica no larger than the resolution asks for (nominal * dpi / 96), and at
/// least Helvetica 10.
TextFont overlayFont(double nominal, double dpi);

/// The help panel for a window of width x height pixels on a screen of dpi dots per inch: its
/// lines at the window's top left, clear of the bottom lines (two rows) and of middleOfWindow,
/// in the largest Helvetica that reads well at the screen's resolution (12 pixels at 96 dpi,
/// down to a fifth smaller; the largest there is where the resolution asks for more) in which the
/// panel fits, all of overlayLines, else compactOverlayLines; then smaller fonts; compact lines
/// in Helvetica 10 in a window too small for any. The font never gets smaller as the resolution
/// rises. Needs GLUT initialised (it measures the text).
struct HelpPanel {
    std::vector<std::string> lines;
    TextFont font = TextFont::HELVETICA_10;
    /// Where the panel is drawn.
    PanelRect rect;
};
HelpPanel layoutHelpPanel(const OverlayValues& values, int width, int height, double dpi);

/// Draws blocks of lines over the current frame, each on a dark panel whose top-left corner is
/// at (left, top) in window pixels from the top left, in the overlay's font (GLUT's 9 by 15, or
/// Helvetica 10 for a small block) and colours. Every OpenGL state it touches is put back as it was.
struct TextBlock {
    std::vector<std::string> lines;
    int left = 0;
    int top = 0;
    /// Set in the small font (Helvetica 10), for a panel that leaves more of the scene in view.
    bool small = false;
    /// Any other font than the normal one (small decides while this is FIXED_9_BY_15).
    TextFont font = TextFont::FIXED_9_BY_15;
};
void drawTextBlocks(const std::vector<TextBlock>& blocks);
/// Draws lines as one block at TEXT_MARGIN from the top left, in the normal font: the error
/// screen's text (app/window/ErrorScreen.h).
void drawTextLines(const std::vector<std::string>& lines);

/// The bottom lines for a window width pixels wide on a screen of dpi dots per inch, bottom
/// first: the end of the replay, the replay's hold, the balloon's pause, the notice, in one font,
/// the largest overlayFont gives for 12 pixels at 96 dpi in which they fit, the path in the notice
/// shortened in the middle (shortenPathInMiddle) so that its file's name shows. Needs GLUT
/// initialised (it measures the text).
struct BottomLines {
    std::vector<std::string> lines;
    TextFont font = TextFont::HELVETICA_12;
};
BottomLines layoutBottomLines(const OverlayValues& values, int width, double dpi);

/// Draws, over the current frame and before the buffer swap, each part that shows, in GLUT's
/// bitmap fonts on dark panels, sized for the window and the screen's resolution: in the top-left
/// corner the help panel (layoutHelpPanel, so that it fits the window and the balloon stays in
/// view) or else the start hint; in the bottom-left corner the bottom lines (layoutBottomLines),
/// stacked upwards. Every OpenGL state it touches is put back as it was; when no part shows it
/// makes no OpenGL call at all.
void drawOverlay(const OverlayValues& values);
