// The view volume's sphere test against what the clipper really keeps: a sphere it excludes emits
// nothing in feedback mode, and a sphere with any part in view is never excluded.

#include "scene/ViewVolume.h"

#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct ViewCase {
    const char* name;
    bool perspective;
};

class ViewVolumeTest : public testsupport::GlTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (GetParam().perspective) {
            gluPerspective(30.0, 800.0 / 600.0, 50.0, 5000.0);
        } else {
            glOrtho(-400, 400, -300, 300, -3000, 3000);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // An oblique view, so that no plane lines up with the model axes.
        gluLookAt(300, -900, 700, 0, 0, 0, 0, 0, 1);
        glDisable(GL_CULL_FACE);
    }

    static int polygonsOf(const Vector3d& centre, double radius) {
        return testsupport::countFeedback([&] {
                   glPushMatrix();
                   glTranslated(centre.x, centre.y, centre.z);
                   glutSolidSphere(radius, 25, 25);
                   glPopMatrix();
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

INSTANTIATE_TEST_SUITE_P(Views, ViewVolumeTest,
                         ::testing::Values(ViewCase{"Orthographic", false}, ViewCase{"Perspective", true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
