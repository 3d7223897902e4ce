#pragma once
// Lines the window shows for a while over the scene: the last frame saved (or why it was not),
// and the start hint until the first key press. This holds them and their times; the overlay
// decides for how long each shows.

#include <string>

struct OverlayValues;

/// Shows line in the window from now, in place of any line posted before.
void postNotice(const std::string& line);

/// Counts a key press: the start hint is gone from then on.
void noteKeyPressed();

/// Fills the values the overlay needs for the notice and the start hint, as they are at the
/// millisecond clock reading now (getMilliCount): the last line posted and its age, whether a key
/// has been pressed, and the seconds since the first call, which is made for the first frame shown.
void fillNoticeValues(OverlayValues& values, int now);

/// Back to the start: no line posted, no key pressed, no frame shown yet.
void resetNotices();
