// Which level of detail a sphere gets for its projected radius, and the limit on the levels.

#include "draw/Shapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LevelCase {
    double pixels;
    int level;
};

// Each threshold belongs to the finer level: exactly DETAIL_PIXELS[0] gives 0, and 0.01 less gives
// 1. Zero and negative sizes get the coarsest level, infinity and NaN full detail.
const LevelCase LEVEL_CASES[] = {
    {500.0, 0},
    {DETAIL_PIXELS[0], 0},
    {DETAIL_PIXELS[0] - 0.01, 1},
    {DETAIL_PIXELS[1], 1},
    {DETAIL_PIXELS[1] - 0.01, 2},
    {0.0, 2},
    {-1.0, 2},
    {std::numeric_limits<double>::infinity(), 0},
    {std::numeric_limits<double>::quiet_NaN(), 0},
};

TEST(DetailLevel, FollowsTheProjectedRadius) {
    for (const LevelCase& c : LEVEL_CASES) {
        EXPECT_EQ(detailLevel(c.pixels), c.level) << c.pixels << " pixels";
    }
}

TEST(DetailLevel, LimitedToFullDetailGivesLevelZeroForEverySize) {
    limitDetail(0);
    for (const LevelCase& c : LEVEL_CASES) {
        EXPECT_EQ(detailLevel(c.pixels), 0) << c.pixels << " pixels";
    }
    // The limit outlasts the test, so it is set back to the coarsest level; left at 0, it would
    // flatten later results.
    limitDetail(DETAIL_LEVELS - 1);
    EXPECT_EQ(detailLevel(0.0), DETAIL_LEVELS - 1);
}

} // namespace
