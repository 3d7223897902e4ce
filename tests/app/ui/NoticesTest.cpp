/*
 * Checks when the start hint and posted notices show, by handing chosen clock readings to
 * fillNoticeValues and looking at the values it fills in. The notice state outlives a single call,
 * so it is reset before and after each test.
 */
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "base/Utilities.h"

#include <gtest/gtest.h>

namespace {

class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override { resetNotices(); }
    void TearDown() override { resetNotices(); }

    static OverlayValues at(int now) {
        OverlayValues values;
        fillNoticeValues(values, now);
        return values;
    }
};

TEST_F(NoticesTest, HintShowsFromTheFirstFrameForItsSecondsOnly) {
    // Clock readings in milliseconds; the first frame comes late in the clock's period, so that
    // the hint's time runs across the wrap back to 0.
    const int first = MILLI_CLOCK_PERIOD - 1000;
    // The hint lasts 5000 ms, 1000 up to the wrap and 4000 after it, so 3999 still shows it and
    // 4000 does not.
    const struct {
        int now;
        bool shown;
    } cases[] = {{first, true}, {first + 999, true}, {3999, true}, {4000, false}, {60000, false}};
    EXPECT_TRUE(at(first).hintShown);
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.now).hintShown, c.shown) << c.now;
    }
}

TEST_F(NoticesTest, AnyKeyTakesTheHintAwayForGood) {
    EXPECT_TRUE(at(1000).hintShown);
    noteKeyPressed();
    EXPECT_FALSE(at(1001).hintShown);
    EXPECT_FALSE(at(1002).hintShown);
}

TEST_F(NoticesTest, LastNoticePostedShowsWithItsAge) {
    EXPECT_EQ(at(getMilliCount()).notice, "");
    postNotice("Saved /a/nimbrel-0001.png");
    postNotice("Saved /a/nimbrel-0002.png");
    const OverlayValues values = at(getMilliCount() + 1500);
    EXPECT_EQ(values.notice, "Saved /a/nimbrel-0002.png");
    // The real clock may run on between the post and the reading, hence the tolerance of 0.1 s.
    EXPECT_NEAR(values.noticeAge, 1.5, 0.1);
    EXPECT_TRUE(noticeShows(values));
    EXPECT_FALSE(noticeShows(at(getMilliCount() + 2100)));
}

} // namespace
