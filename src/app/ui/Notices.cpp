#include "app/ui/Notices.h"

#include "app/ui/Overlay.h"
#include "base/Utilities.h"
#include "sim/step/Step.h"

namespace {
// What the notice and the hint keep between frames.
struct NoticeState {
    std::string noticeLine;
    // Clock readings (getMilliCount) of the last post and of the first frame shown.
    int noticePostedAt = 0;
    int firstShownAt = 0;
    bool shownYet = false;
    bool keyPressed = false;
};
NoticeState notices;

// Seconds from the clock reading since to the reading now, across one wrap of the clock.
double secondsBetween(int since, int now) { return milliSpanBetween(since, now) / 1000.0; }
} // namespace

void postNotice(const std::string& line) {
    notices.noticeLine = line;
    notices.noticePostedAt = getMilliCount();
}

void postFellThroughNotice() { postNotice(FELL_THROUGH_NOTICE); }

void noteKeyPressed() { notices.keyPressed = true; }

void fillNoticeValues(OverlayValues& values, int now) {
    if (!notices.shownYet) {
        notices.firstShownAt = now;
        notices.shownYet = true;
    }
    values.hintShown = !notices.keyPressed && secondsBetween(notices.firstShownAt, now) < HINT_SECONDS;
    values.notice = notices.noticeLine;
    values.noticeAge = notices.noticeLine.empty() ? 0.0 : secondsBetween(notices.noticePostedAt, now);
}

bool timedLinesShow(int now) {
    const bool hint = !notices.keyPressed &&
                      (!notices.shownYet || secondsBetween(notices.firstShownAt, now) < HINT_SECONDS);
    const bool notice =
        !notices.noticeLine.empty() && secondsBetween(notices.noticePostedAt, now) < NOTICE_SECONDS;
    return hint || notice;
}

void resetNotices() { notices = NoticeState(); }
