// The board's one rule for its squares: which exist in each version mode, where their cells and
// centres lie, and how much each box shrinks.

#include "scene/BoardGrid.h"

#include "base/Utilities.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

const Rect3d GROUND(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0));

class BoardGridTest : public ::testing::Test {
protected:
    void TearDown() override { setVersion(3); }
};

TEST_F(BoardGridTest, SquaresPresentInEachVersion) {
    // From version 3 every other square, each shrunk to 0.9 of its cell in x and y.
    const std::pair<int, bool> checkerboardIn[] = {{1, false}, {2, false}, {3, true}, {4, true}};
    for (const auto& c : checkerboardIn) {
        setVersion(c.first);
        const BoardGrid grid(GROUND, 10, 10);
        EXPECT_EQ(grid.checkerboard, c.second) << c.first;
        testsupport::expectNear(grid.scale, c.second ? Vector3d(0.9, 0.9, 1) : Vector3d(1, 1, 1), 0.0);
        int present = 0;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                present += grid.present(i, j) ? 1 : 0;
                // The corner square (0, 0) is always there; its neighbours go from version 3.
                EXPECT_EQ(grid.present(i, j), !c.second || (i + j) % 2 == 0) << i << " " << j;
            }
        }
        EXPECT_EQ(present, c.second ? 50 : 100);
    }
}

// The mode is read when the grid is built: a later switch does not change a grid already made.
TEST_F(BoardGridTest, ReadsTheVersionOnceWhenBuilt) {
    setVersion(3);
    const BoardGrid grid(GROUND, 10, 10);
    setVersion(1);
    EXPECT_TRUE(grid.checkerboard);
    EXPECT_FALSE(grid.present(0, 1));
}

TEST_F(BoardGridTest, CellsAndCentres) {
    const struct {
        Rect3d ground;
        int nx, ny, i, j;
        double loX, loY, centreX, centreY;
    } cases[] = {
        {GROUND, 10, 10, 0, 0, -2500, -2500, -2250, -2250},
        {GROUND, 10, 10, 9, 3, 2000, -1000, 2250, -750},
        {Rect3d(Vector3d(0, 0, -10), Vector3d(30, 60, 0)), 3, 2, 2, 1, 20, 30, 25, 45},
    };
    for (const auto& c : cases) {
        const BoardGrid grid(c.ground, c.nx, c.ny);
        EXPECT_FALSE(grid.empty());
        EXPECT_DOUBLE_EQ(grid.cellLoX(c.i), c.loX);
        EXPECT_DOUBLE_EQ(grid.cellLoY(c.j), c.loY);
        EXPECT_DOUBLE_EQ(grid.centreX(c.i), c.centreX);
        EXPECT_DOUBLE_EQ(grid.centreY(c.j), c.centreY);
    }
}

// No square along an axis: empty, and no cell size divided out of a zero or negative count.
TEST_F(BoardGridTest, NoSquaresAlongAnAxisIsEmpty) {
    for (const auto& counts : {std::pair<int, int>{0, 10}, {10, 0}, {0, 0}, {-3, 5}, {5, -1}}) {
        const BoardGrid grid(GROUND, counts.first, counts.second);
        EXPECT_TRUE(grid.empty());
        EXPECT_EQ(grid.dx * grid.dy, 0.0);
    }
}

} // namespace
