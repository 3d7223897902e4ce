#pragma once
// Lines the window shows for a while over the scene: the last frame saved (or why it was not),
// and the start hint until the first key press. This holds them and their times; the overlay
// decides for how long each shows.

#include <string>

struct OverlayValues;

/// How long the start hint shows at most, in seconds from the first frame shown.
constexpr double HINT_SECONDS = 5.0;

/// Shows line in the window from now, in place of any line posted before.
void postNotice(const std::string& line);

/// Says that the balloon fell through the board and is back at its start (FELL_THROUGH_NOTICE),
/// as the frame step's fellThroughHook.
void postFellThroughNotice();

/// Counts a key press: the start hint is gone from then on.
void noteKeyPressed();

/// Fills the values the overlay needs for the notice and the start hint, as they are at the
/// millisecond clock reading now (getMilliCount): the last line posted and its age in seconds,
/// and whether the hint shows: no key pressed yet, and less than HINT_SECONDS since the first
/// call, which the display pass makes for the first frame it shows.
void fillNoticeValues(OverlayValues& values, int now);

/// Whether a line that shows for a while shows at the clock reading now, or may still come: the
/// start hint before the first frame and while it shows, a notice while it shows. The picture
/// changes when one of them goes.
bool timedLinesShow(int now);

/// Back to the start: no line posted, no key pressed, no frame shown yet.
void resetNotices();
