#include "app/ui/Notices.h"

#include "app/ui/Overlay.h"
#include "base/Utilities.h"
#include "sim/step/Step.h"

namespace {
std::string noticeLine;
// Clock readings (getMilliCount) of the last post and of the first frame shown.
int noticePostedAt = 0;
int firstShownAt = 0;
bool shownYet = false;
bool keyPressed = false;

// Seconds from the clock reading since to the reading now, across one wrap of the clock.
double secondsBetween(int since, int now) { return milliSpanBetween(since, now) / 1000.0; }
} // namespace

void postNotice(const std::string& line) {
    noticeLine = line;
    noticePostedAt = getMilliCount();
}

void postFellThroughNotice() { postNotice(FELL_THROUGH_NOTICE); }

void noteKeyPressed() { keyPressed = true; }

void fillNoticeValues(OverlayValues& values, int now) {
    if (!shownYet) {
        firstShownAt = now;
        shownYet = true;
    }
    values.hintShown = !keyPressed && secondsBetween(firstShownAt, now) < HINT_SECONDS;
    values.notice = noticeLine;
    values.noticeAge = noticeLine.empty() ? 0.0 : secondsBetween(noticePostedAt, now);
}

bool timedLinesShow(int now) {
    const bool hint = !keyPressed && (!shownYet || secondsBetween(firstShownAt, now) < HINT_SECONDS);
    const bool notice = !noticeLine.empty() && secondsBetween(noticePostedAt, now) < NOTICE_SECONDS;
    return hint || notice;
}

void resetNotices() {
    noticeLine.clear();
    noticePostedAt = 0;
    firstShownAt = 0;
    shownYet = false;
    keyPressed = false;
}
