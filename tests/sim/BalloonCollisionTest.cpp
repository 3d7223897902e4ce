// The balloon against the board's squares and the obstacles: one frame's response in each
// situation, and whole drops onto the board.

#include "sim/Balloon.h"

#include "base/Utilities.h"
#include "math/Rect3d.h"
#include "scene/World.h"
#include "sim/Objects.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testsupport::expectNear;

const Rect3d SKY(Vector3d(-10000, -10000, -10000), Vector3d(10000, 10000, 10000));
const Rect3d GROUND(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0));
constexpr double RADIUS = 50;

// Two obstacles that overlap each other, listed first and second, and one on its own.
ObjectSet testObstacles() {
    ObjectSet set;
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(1000, 1000, 1000), 100, 0, 0, RGBAcolor()));
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(1000, 1100, 1000), 100, 0, 0, RGBAcolor()));
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(-1000, 1000, 1000), 200, 0, 0, RGBAcolor()));
    return set;
}

// A contact at the top edge of the version-3 tile over x in [25, 475], from (0, 250, 30): the
// nearest point of the tile is (25, 0, -30) away, along n = (5, 0, -6) / sqrt(61).
const double SQRT61 = std::sqrt(61.0);

struct CollisionCase {
    const char* name;
    int version;
    Vector3d position;
    Vector3d velocity;
    Vector3d spin;
    Vector3d expectedVelocity;
    Vector3d expectedSpin;
    int nx = 10;
    int ny = 10;
};

const Vector3d SPIN(0.1, 0.2, 0.3);

const CollisionCase COLLISION_CASES[] = {
    // Over the middle of square (5, 5) of the closed board.
    {"ClosedBoardCentreAtHeightExactlyRadiusIsNoContact",
     1,
     {250, 250, 50},
     {30, 0, -10},
     SPIN,
     {30, 0, -10},
     SPIN},
    {"ClosedBoardJustBelowRadiusBounces", 1, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, 5}, {0, 0.6, 0}},
    {"ClosedBoardBouncesInVersion2", 2, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, 5}, {0, 0.6, 0}},
    {"MovingAwayIsUnchanged", 1, {250, 250, 49.9}, {30, 0, 10}, SPIN, {30, 0, 10}, SPIN},
    {"PurelyTangentialKeepsVelocitySetsSpin", 1, {250, 250, 49.9}, {30, 0, 0}, SPIN, {30, 0, 0}, {0, 0.6, 0}},
    {"AtRestInContactGetsZeroSpin", 1, {250, 250, 49.9}, {0, 0, 0}, SPIN, {0, 0, 0}, {0, 0, 0}},
    // Beside the board's outer side face, below its top: a horizontal contact.
    {"SideFaceReversesOnlyTheHorizontalApproach",
     1,
     {2540, 250, -100},
     {-20, 0, -5},
     SPIN,
     {10, 0, -5},
     {0, 0.1, 0}},
    // Just within and just beyond the radius of the same side face: distant squares are skipped
    // without their full test, never these.
    {"SideFaceJustWithinRadiusBounces",
     1,
     {2500 + RADIUS - 1e-6, 250, -100},
     {-20, 0, -5},
     SPIN,
     {10, 0, -5},
     {0, 0.1, 0}},
    {"SideFaceJustBeyondRadiusIsNoContact",
     1,
     {2500 + RADIUS + 1e-6, 250, -100},
     {-20, 0, -5},
     SPIN,
     {-20, 0, -5},
     SPIN},
    // Past the board's top outer edge: a contact along (-1, 0, -1) / sqrt(2).
    {"EdgeGivesDiagonalContact",
     1,
     {2530, 250, 30},
     {-10, 7, -10},
     SPIN,
     {5, 7, 5},
     Vector3d(-7, 0, 7) / (std::sqrt(2.0) * RADIUS)},
    // Past the board's corner: a contact along -(1, 1, 1) / sqrt(3).
    {"CornerGivesDiagonalContact", 1, {2520, 2520, 20}, {-6, -6, -6}, SPIN, {3, 3, 3}, {0, 0, 0}},
    // Inside square (5, 5) (centre (250, 250, -100)) the contact lies away from the box's centre.
    {"CentreInsideBoxReversesMotionAwayFromBoxCentre",
     1,
     {300, 250, -100},
     {10, 0, -20},
     SPIN,
     {-5, 0, -20},
     {0, -0.4, 0}},
    {"CentreInsideBoxMovingTowardsBoxCentreIsUnchanged",
     1,
     {300, 250, -100},
     {-10, 0, -20},
     SPIN,
     {-10, 0, -20},
     SPIN},
    {"CentreAtBoxCentreGivesNoResponse", 1, {250, 250, -100}, {10, 20, 30}, SPIN, {10, 20, 30}, SPIN},
    // On the seam x = 0 between squares (4, 5) and (5, 5): both see the same contact, only the
    // first responds.
    {"SeamOnlyFirstSquareResponds", 1, {0, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, 5}, {0, 0.6, 0}},
    // Version 3: over the middle of the absent square (4, 5), 275 units from every tile.
    {"Version3GapFallsThrough", 3, {-250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, -10}, SPIN},
    {"Version3TileTopEdgeCatches",
     3,
     {0, 250, 30},
     {0, 0, -10},
     SPIN,
     Vector3d(-450, 0, -70) / 61.0,
     Vector3d(0, -1, 0) / SQRT61},
    {"Version3TileSideFaceCatches", 3, {-10, 250, -50}, {20, 0, -10}, SPIN, {-10, 0, -10}, {0, -0.2, 0}},
    // Obstacles: 140 below the one at (1000, 1000, 1000), moving up into it.
    {"Version1IgnoresObstacles", 1, {1000, 1000, 860}, {0, 0, 10}, SPIN, {0, 0, 10}, SPIN},
    {"Version2BouncesOffObstacle", 2, {1000, 1000, 860}, {0, 0, 10}, SPIN, {0, 0, -5}, {0, 0, 0}},
    {"Version3BouncesOffObstacle", 3, {1000, 1000, 860}, {0, 0, 10}, SPIN, {0, 0, -5}, {0, 0, 0}},
    // Between the two overlapping obstacles: only the first listed responds. Had the second one
    // responded, the balloon would be moving away from it and keep its velocity.
    {"FirstOfTwoOverlappingObstaclesResponds",
     2,
     {1000, 1050, 1000},
     {0, -10, 5},
     SPIN,
     {0, 5, 5},
     {0.1, 0, 0}},
    {"CentreAtObstacleCentreGivesNoResponse", 2, {-1000, 1000, 1000}, {10, 20, 30}, SPIN, {10, 20, 30}, SPIN},
    // Without squares along one axis there is no board at all.
    {"NoSquaresAlongX", 1, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, -10}, SPIN, 0, 10},
    {"NegativeSquaresAlongX", 1, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, -10}, SPIN, -2, 10},
    {"NoSquaresAlongY", 1, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, -10}, SPIN, 10, 0},
    {"NegativeSquaresAlongY", 1, {250, 250, 49.9}, {30, 0, -10}, SPIN, {30, 0, -10}, SPIN, 10, -1},
};

class CollisionTest : public ::testing::TestWithParam<CollisionCase> {
protected:
    void TearDown() override { setVersion(3); }
};

TEST_P(CollisionTest, OneFrame) {
    const CollisionCase& c = GetParam();
    setVersion(c.version);
    const World world(SKY, GROUND, c.nx, c.ny);
    ObjectSet obstacles = testObstacles();
    Balloon b(RADIUS, c.position);
    b.velocity = c.velocity;
    b.angularVelocity = c.spin;

    b.processCollision(world, obstacles);

    expectNear(b.velocity, c.expectedVelocity, 1e-9);
    expectNear(b.angularVelocity, c.expectedSpin, 1e-9);
    // Collisions never move the balloon.
    expectNear(b.position, c.position, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollisionTest, ::testing::ValuesIn(COLLISION_CASES),
                         [](const ::testing::TestParamInfo<CollisionCase>& info) { return info.param.name; });

TEST(CollisionResponseTest, ContactOnTheCentreChangesNothing) {
    Balloon b(RADIUS, Vector3d(1, 2, 3));
    b.velocity = Vector3d(4, 5, 6);
    b.angularVelocity = SPIN;
    b.collisionResponse(b.position);
    expectNear(b.velocity, Vector3d(4, 5, 6), 0.0);
    expectNear(b.angularVelocity, SPIN, 0.0);
}

TEST(CollisionResponseTest, ContactWithinRoundingOfTheCentreLeavesNoNaN) {
    // So close to the centre that the squared length of the contact direction underflows.
    Balloon b(RADIUS, Vector3d(0, 0, 0));
    b.velocity = Vector3d(4, 5, 6);
    b.angularVelocity = SPIN;
    b.collisionResponse(Vector3d(1e-160, 0, 0));
    expectNear(b.velocity, Vector3d(4, 5, 6), 0.0);
    expectNear(b.angularVelocity, SPIN, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Whole drops: processCollision then updateState at 60 frames per second, no input.

struct DropCase {
    const char* name;
    int version;
    Vector3d start;
    bool restsOnBoard;
};

const DropCase DROP_CASES[] = {
    {"Version1StartRestsOnBoard", 1, {250, -1750, 500}, true},
    {"Version2StartRestsOnBoard", 2, {250, -1750, 500}, true},
    // The start lies over square (5, 1), which version 3 keeps.
    {"Version3StartRestsOnItsTile", 3, {250, -1750, 500}, true},
    // Square (4, 1) is a gap in version 3.
    {"Version3OverGapFallsThrough", 3, {-250, -1750, 500}, false},
};

class DropTest : public ::testing::TestWithParam<DropCase> {
protected:
    void TearDown() override { setVersion(3); }
};

TEST_P(DropTest, BouncesAndSettlesOrFalls) {
    const DropCase& c = GetParam();
    setVersion(c.version);
    const World world(SKY, GROUND, 10, 10);
    ObjectSet noObstacles;
    Balloon b(RADIUS, c.start);
    constexpr double DT = 1.0 / 60;
    constexpr double GRAVITY = 50;
    constexpr int STEPS = 60 * 60;

    int bounces = 0;
    double firstImpactSpeed = 0;
    double firstReboundSpeed = 0;
    // The range of heights over the last ten seconds.
    constexpr int SETTLED_FROM = STEPS - 600;
    double lowest = 1e9;
    double highest = -1e9;
    for (int k = 0; k < STEPS; ++k) {
        const double before = b.velocity.z;
        b.processCollision(world, noObstacles);
        if (before < 0 && b.velocity.z > 0) {
            if (bounces == 0) {
                firstImpactSpeed = -before;
                firstReboundSpeed = b.velocity.z;
            }
            ++bounces;
        }
        b.updateState(DT);
        if (k >= SETTLED_FROM) {
            lowest = std::min(lowest, b.position.z);
            highest = std::max(highest, b.position.z);
        }
    }

    // Straight down: nothing pushes it sideways.
    EXPECT_EQ(b.position.x, c.start.x);
    EXPECT_EQ(b.position.y, c.start.y);
    if (c.restsOnBoard) {
        // Falling 450 units to the contact at height 50 gives about sqrt(2 g h); half comes back.
        EXPECT_NEAR(firstImpactSpeed, std::sqrt(2 * GRAVITY * 450), 2.0);
        EXPECT_NEAR(firstReboundSpeed, 0.5 * firstImpactSpeed, 1e-9);
        EXPECT_GT(bounces, 5);
        // At rest the centre stays within a frame's fall of the radius above the board.
        EXPECT_GT(lowest, RADIUS - 0.05);
        EXPECT_LT(highest, RADIUS + 0.05);
        EXPECT_LT(std::fabs(b.velocity.z), 2 * GRAVITY * DT);
    } else {
        EXPECT_EQ(bounces, 0);
        EXPECT_LT(highest, 0.0);
        EXPECT_LT(b.position.z, -1000.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DropTest, ::testing::ValuesIn(DROP_CASES),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

} // namespace
