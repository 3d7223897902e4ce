// The view volume's sphere test against what the clipper really keeps: a sphere it excludes emits
// nothing in feedback mode, and a sphere with any part in view is never excluded.

#include "render/Renderer.h"
#include "draw/ViewVolume.h"

#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct ViewCase {
    const char* name;
    bool perspective;
};

class ViewVolumeTest : public testsupport::GlTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        renderer().viewport(0, 0, 800, 600);
        renderer().matrixMode(MatrixStack::Projection);
        renderer().loadIdentity();
        if (GetParam().perspective) {
            renderer().perspective(30.0, 800.0 / 600.0, 50.0, 5000.0);
        } else {
            renderer().ortho(-400, 400, -300, 300, -3000, 3000);
        }
        renderer().matrixMode(MatrixStack::ModelView);
        renderer().loadIdentity();
        // An oblique view, so that no plane lines up with the model axes.
        renderer().lookAt(300, -900, 700, 0, 0, 0, 0, 0, 1);
        glDisable(GL_CULL_FACE);
    }

    static int polygonsOf(const Vector3d& centre, double radius) {
        return testsupport::countFeedback([&] {
                   renderer().pushMatrix();
                   testsupport::translated(centre.x, centre.y, centre.z);
                   glutSolidSphere(radius, 25, 25);
                   renderer().popMatrix();
               })
            .polygons;
    }
};

// A grid of spheres across and far beyond the view: each one excluded emits nothing, each one that
// emits something is kept, and both outcomes occur.
TEST_P(ViewVolumeTest, ExcludesOnlySpheresTheClipperRemovesWhole) {
    const ViewVolume volume = ViewVolume::current();
    int excluded = 0;
    int kept = 0;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            for (int k = -3; k <= 3; ++k) {
                const Vector3d centre(i * 400.0, j * 400.0, k * 400.0);
                const double radius = 60.0 + 40.0 * ((i + j + k + 20) % 4);
                const int polygons = polygonsOf(centre, radius);
                if (volume.excludesSphere(centre, radius)) {
                    ++excluded;
                    ASSERT_EQ(polygons, 0) << centre << " radius " << radius;
                } else {
                    kept += polygons > 0 ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(excluded, 100);
    EXPECT_GT(kept, 10);
}

// Spheres that reach into the view by a little, from beyond each side, are kept.
TEST_P(ViewVolumeTest, KeepsASphereThatReachesIntoTheView) {
    const ViewVolume volume = ViewVolume::current();
    const Vector3d target(0, 0, 0);
    EXPECT_FALSE(volume.excludesSphere(target, 1.0));
    for (const Vector3d& direction : {Vector3d(1, 0, 0), Vector3d(-1, 0, 0), Vector3d(0, 1, 0),
                                      Vector3d(0, -1, 0), Vector3d(0, 0, 1), Vector3d(0, 0, -1)}) {
        // Walk out until the sphere emits nothing; one step back it emits, and must be kept.
        double distance = 0.0;
        while (distance < 20000.0 && polygonsOf(target + distance * direction, 50.0) > 0) {
            distance += 25.0;
        }
        const Vector3d lastSeen = target + (distance - 25.0) * direction;
        ASSERT_GT(polygonsOf(lastSeen, 50.0), 0);
        EXPECT_FALSE(volume.excludesSphere(lastSeen, 50.0)) << lastSeen;
    }
}

// Every vertex a sphere emits lands within the window rectangle of its bounding box, and the
// rectangle is no more than a few pixels wider than the vertices' own bounds.
TEST_P(ViewVolumeTest, WindowRectHoldsWhatTheBoxDraws) {
    const ViewVolume volume = ViewVolume::current();
    const Vector3d centres[] = {{0, 0, 0}, {300, -200, 150}, {-500, 400, -100}};
    for (const Vector3d& centre : centres) {
        const double radius = 120.0;
        const std::vector<testsupport::FeedbackPolygon> polygons = testsupport::feedbackPolygons([&] {
            renderer().pushMatrix();
            testsupport::translated(centre.x, centre.y, centre.z);
            glutSolidSphere(radius, 25, 25);
            renderer().popMatrix();
        });
        ASSERT_FALSE(polygons.empty()) << centre;
        double lo[2] = {1e9, 1e9};
        double hi[2] = {-1e9, -1e9};
        for (const testsupport::FeedbackPolygon& polygon : polygons) {
            for (const testsupport::FeedbackVertex& v : polygon) {
                lo[0] = std::min(lo[0], v.window.x);
                lo[1] = std::min(lo[1], v.window.y);
                hi[0] = std::max(hi[0], v.window.x);
                hi[1] = std::max(hi[1], v.window.y);
            }
        }
        int rect[4];
        const Vector3d corner(radius, radius, radius);
        ASSERT_TRUE(volume.windowRect(centre - corner, centre + corner, rect)) << centre;
        EXPECT_LE(rect[0], lo[0]) << centre;
        EXPECT_LE(rect[1], lo[1]) << centre;
        EXPECT_GE(rect[0] + rect[2], hi[0]) << centre;
        EXPECT_GE(rect[1] + rect[3], hi[1]) << centre;
        // The box's corners reach out past the sphere by up to the square root of 3.
        EXPECT_LT(rect[2], 2.0 * (hi[0] - lo[0]) + 4.0) << centre;
    }
}

// A sphere at the point looked at: its projected radius is the radius times half the viewport's
// height over the distance times the tangent of half the field of view (perspective), or the
// radius in pixels (the orthographic view maps a unit to a pixel).
TEST_P(ViewVolumeTest, ProjectedRadiusAtThePointLookedAt) {
    const ViewVolume volume = ViewVolume::current();
    const double distance = std::sqrt(300.0 * 300.0 + 900.0 * 900.0 + 700.0 * 700.0);
    const double perPixel =
        GetParam().perspective ? 300.0 / (distance * std::tan(15.0 * 3.14159265358979 / 180.0)) : 1.0;
    for (const double radius : {1.0, 40.0, 250.0}) {
        EXPECT_NEAR(volume.projectedRadius(Vector3d(0, 0, 0), radius), radius * perPixel, 1e-6 * radius)
            << radius;
    }
}

// An 800 by 600 window seen from the origin along +y, in perspective.
ViewVolume lookAlongY() {
    testsupport::ensureGlWindow();
    renderer().viewport(0, 0, 800, 600);
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    renderer().perspective(30.0, 800.0 / 600.0, 50.0, 5000.0);
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    renderer().lookAt(0, 0, 0, 0, 1000, 0, 0, 0, 1);
    return ViewVolume::current();
}

// A point at or behind the eye has no bounded size, and a box reaching behind it no rectangle.
TEST(ViewVolumeBehindTheEye, UnboundedSizeAndNoRectangle) {
    const ViewVolume volume = lookAlongY();
    EXPECT_TRUE(std::isinf(volume.projectedRadius(Vector3d(0, -100, 0), 10.0)));
    EXPECT_TRUE(std::isinf(volume.projectedRadius(Vector3d(0, 0, 0), 10.0)));
    int rect[4];
    EXPECT_FALSE(volume.windowRect(Vector3d(-10, -10, -10), Vector3d(10, 10, 10), rect));
    EXPECT_EQ(rect[2], 800);
    EXPECT_EQ(rect[3], 600);
    EXPECT_TRUE(volume.windowRect(Vector3d(-10, 990, -10), Vector3d(10, 1010, 10), rect));
    EXPECT_LT(rect[2], 100);
}

// A box just in front of the eye's plane but far off to a side (an obstacle of 1e30 units, say)
// projects beyond any int: its rectangle is empty, at the viewport's edge it lies past.
TEST(ViewVolumeFarOff, ABoxBeyondTheViewportGivesAnEmptyRectangleAtItsEdge) {
    const ViewVolume volume = lookAlongY();
    const struct {
        Vector3d lo;
        Vector3d hi;
        int x;
        int y;
    } cases[] = {
        {{-1e30, 100, -10}, {-1e29, 200, 10}, 0, -1},
        {{1e29, 100, -10}, {1e30, 200, 10}, 800, -1},
        {{-10, 100, 1e29}, {10, 200, 1e30}, -1, 600},
        {{-10, 100, -1e30}, {10, 200, -1e29}, -1, 0},
    };
    for (const auto& c : cases) {
        int rect[4];
        ASSERT_TRUE(volume.windowRect(c.lo, c.hi, rect)) << c.lo;
        EXPECT_TRUE(rect[2] == 0 || rect[3] == 0) << c.lo;
        if (c.x >= 0) {
            EXPECT_EQ(rect[0], c.x) << c.lo;
            EXPECT_EQ(rect[2], 0) << c.lo;
        }
        if (c.y >= 0) {
            EXPECT_EQ(rect[1], c.y) << c.lo;
            EXPECT_EQ(rect[3], 0) << c.lo;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewVolumeTest,
                         ::testing::Values(ViewCase{"Orthographic", false}, ViewCase{"Perspective", true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
