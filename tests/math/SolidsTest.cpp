/*
 * Checks small value types for spheres, boxes, sizes and colours with hand-worked numbers, many of
 * them at the edges: touching spheres, a NaN centre, corners given in reverse, zero and negative
 * scale factors. Each test builds its own objects and shares no state with the others. Stored
 * values are compared exactly, while results that may round get a tolerance.
 */
#include "math/RGBAcolor.h"
#include "math/Rect3d.h"
#include "math/Size3d.h"
#include "math/Sphere.h"

#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <limits>

using testsupport::expectNear;

namespace {

TEST(SphereTest, OverlapIsStrict) {
    const struct {
        Sphere a;
        Sphere b;
        bool collide;
    } cases[] = {
        {Sphere(1, {0, 0, 0}), Sphere(1, {2, 0, 0}), false},    // touching is not overlapping
        {Sphere(1, {0, 0, 0}), Sphere(1, {1.999, 0, 0}), true}, // just inside
        {Sphere(50, {0, 0, 0}), Sphere(50, {0, 0, 0}), true},   // itself
        {Sphere(0, {0, 0, 0}), Sphere(0, {0, 0, 0}), false},    // zero radius: distance 0 is not < 0
        {Sphere(3, {1, 1, 1}), Sphere(2, {1, 1, 5.99}), true},
        {Sphere(1, {std::numeric_limits<double>::quiet_NaN(), 0, 0}), Sphere(1, {0, 0, 0}), false},
    };
    for (const auto& c : cases) {
        // Overlap means a centre distance below the sum of the radii, as in 4.99 < 3 + 2, and must
        // not depend on which sphere asks. A NaN distance fails that comparison, so it counts as
        // no overlap.
        EXPECT_EQ(c.a.collidesWith(c.b), c.collide);
        EXPECT_EQ(c.b.collidesWith(c.a), c.collide);
    }
}

TEST(SphereTest, DefaultsAndAccessors) {
    const Sphere s;
    EXPECT_EQ(s.getRadius(), 1.0);
    expectNear(s.getCenter(), {0, 0, 0}, 0.0);
    const Sphere t(2.5, {1, 2, 3});
    EXPECT_EQ(t.getRadius(), 2.5);
    expectNear(t.getCenter(), {1, 2, 3}, 0.0);
}

TEST(SphereTest, SurfacePointTowardsAPoint) {
    const Sphere s(50, {0, 0, 0});
    expectNear(s.surfacePointTo({0, 0, 300}), {0, 0, 50});
    // Centre plus radius times direction: (3, 4, 0) has length 5, so 50 * (0.6, 0.8, 0) = (30, 40,
    // 0).
    expectNear(s.surfacePointTo({3, 4, 0}), {30, 40, 0});
    expectNear(s.surfacePointTo({0, 0, 0}), {0, 0, 0});
    // Within 1e-06 of the centre the short offset is scaled, not normalised: a point next to the centre.
    expectNear(s.surfacePointTo({5e-7, 0, 0}), {2.5e-5, 0, 0}, 1e-15);
    const Sphere moved(2, {10, 10, 10});
    expectNear(moved.surfacePointTo({10, 10, 0}), {10, 10, 8});
}

TEST(Rect3dTest, WidthAndCenter) {
    const Rect3d board({-2500, -2500, -200}, {2500, 2500, 0});
    expectNear(board.width(), {5000, 5000, 200}, 0.0);
    expectNear(board.center(), {0, 0, -100}, 0.0);
    // Corners are kept as given, not sorted: width is hi minus lo and turns negative, while the
    // midpoint stays the same.
    const Rect3d reversed({2500, 2500, 0}, {-2500, -2500, -200});
    expectNear(reversed.width(), {-5000, -5000, -200}, 0.0);
    expectNear(reversed.center(), {0, 0, -100}, 0.0);
}

TEST(Rect3dTest, ScaleAboutTheCentre) {
    const struct {
        Vector3d factors;
        Vector3d lo;
        Vector3d hi;
    } cases[] = {
        {{0.9, 0.9, 1.0}, {0.5, 0.5, 0}, {9.5, 9.5, 10}},
        {{1, 1, 1}, {0, 0, 0}, {10, 10, 10}},
        {{-1, 1, 1}, {10, 0, 0}, {0, 10, 10}}, // negative factor swaps the corners on that axis
        {{0, 2, 0.5}, {5, -5, 2.5}, {5, 15, 7.5}},
    };
    for (const auto& c : cases) {
        Rect3d box({0, 0, 0}, {10, 10, 10});
        // Each corner's offset from the centre is multiplied per axis: with 0.9, 5 - 4.5 = 0.5 and
        // 5 + 4.5 = 9.5. A factor of 0 collapses both corners onto 5.
        box.scale(c.factors);
        expectNear(box.lo, c.lo, 1e-12);
        expectNear(box.hi, c.hi, 1e-12);
        expectNear(box.center(), {5, 5, 5}, 1e-12);
    }
}

TEST(Size3dTest, CopyAndClear) {
    Size3d s(512, 256, 3);
    // Copied before clear(), so the old numbers checked below show that the copy has its own
    // fields.
    const Size3d copy = s;
    s.clear();
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.depth, 0);
    EXPECT_EQ(copy.width, 512);
    EXPECT_EQ(copy.height, 256);
    EXPECT_EQ(copy.depth, 3);
    Size3d other(1, 1, 1);
    other = copy;
    EXPECT_EQ(other.width, 512);
}

TEST(RGBAcolorTest, FourFloatsInOrderForOpenGL) {
    const RGBAcolor c(0.1f, 0.2f, 0.3f, 0.4f);
    // The implicit conversion yields a pointer to the four components in sequence; the size check
    // below rules out padding or an extra member.
    const float* p = c;
    EXPECT_EQ(p[0], 0.1f);
    EXPECT_EQ(p[1], 0.2f);
    EXPECT_EQ(p[2], 0.3f);
    EXPECT_EQ(p[3], 0.4f);
    EXPECT_EQ(sizeof(RGBAcolor), 4 * sizeof(float));
    const RGBAcolor white;
    EXPECT_EQ(white.data()[3], 1.0f);
    EXPECT_EQ(white.data()[0], 1.0f);
}

} // namespace
