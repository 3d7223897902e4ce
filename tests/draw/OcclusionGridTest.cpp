// The record of what drawn spheres hide: every level's polyhedron holds the core the record
// counts on, and what the record calls hidden really passes no fragment of the depth test (counted
// in the stencil buffer), while what is in sight is not called hidden.

#include "render/Renderer.h"
#include "draw/OcclusionGrid.h"

#include "draw/ViewVolume.h"
#include "support/DrawProbe.h"
#include "draw/Shapes.h"
#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

class SphereCoreTest : public testsupport::ProbeViewTest {};

// The distance from the centre to the plane of every face, over the radius, is at least the
// level's core, at radii of the bench's range and at a unit radius (a coarse level's own list).
TEST_F(SphereCoreTest, EveryLevelsPolyhedronHoldsItsCore) {
    for (int level = 0; level < DETAIL_LEVELS; ++level) {
        for (const double radius : {1.0, 40.0, 97.3, 140.0}) {
            double least = radius;
            int faces = 0;
            for (const testsupport::Polygon& p :
                 testsupport::emittedPolygons([&] { drawSphere(radius, level); })) {
                const Vector3d normal = Vector3d::cross(p[1] - p[0], p[2] - p[0]);
                least = std::min(least, std::fabs(Vector3d::dot(normal, p[0])) / normal.length());
                ++faces;
            }
            EXPECT_GT(faces, 40) << "level " << level;
            EXPECT_GE(least / radius, OcclusionGrid::CORE[level])
                << "level " << level << ", radius " << radius;
            // Not needlessly small either: within 1 % of the inscribed sphere.
            EXPECT_LT(least / radius, OcclusionGrid::CORE[level] + 0.01) << "level " << level;
        }
    }
}

// A perspective view of the kind the program uses, with every fragment that passes the depth
// test counted in the stencil buffer while the shapes under test are drawn.
class OcclusionGridTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        renderer().viewport(0, 0, WIDTH, HEIGHT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        renderer().matrixMode(MatrixStack::Projection);
        renderer().loadIdentity();
        renderer().perspective(30.0, static_cast<double>(WIDTH) / HEIGHT, 50.0, 100000.0);
        renderer().matrixMode(MatrixStack::ModelView);
        renderer().loadIdentity();
        renderer().lookAt(0.0, -8000.0, 3000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    void TearDown() override {
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LEQUAL);
    }

    // Draws a body as ObjectSet::render does and records it in the grid.
    static void drawCover(OcclusionGrid& grid, const ViewVolume& view, const Vector3d& centre,
                          double radius) {
        const int level = detailLevel(view.projectedRadius(centre, radius));
        renderer().pushMatrix();
        testsupport::translated(centre.x, centre.y, centre.z);
        drawShelledSphere(radius, level);
        renderer().popMatrix();
        grid.add(centre, radius, level);
    }

    // The fragments of draw that pass the depth test (depthFunc), touching neither colour nor depth.
    static int passingFragments(const std::function<void()>& draw, GLenum depthFunc = GL_LEQUAL) {
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDepthFunc(depthFunc);
        draw();
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        std::vector<unsigned char> stencil(static_cast<std::size_t>(WIDTH) * HEIGHT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return static_cast<int>(
            std::count_if(stencil.begin(), stencil.end(), [](unsigned char s) { return s != 0; }));
    }

    static void drawSphereAt(const Vector3d& centre, double radius) {
        renderer().pushMatrix();
        testsupport::translated(centre.x, centre.y, centre.z);
        drawShelledSphere(radius, detailLevel(ViewVolume::current().projectedRadius(centre, radius)));
        renderer().popMatrix();
    }
};

struct CandidateCase {
    const char* name;
    /// How far behind the cover's centre along the line of sight (negative: in front), how far
    /// to the side (along x), and the radius, in radii of the cover.
    double behind;
    double aside;
    double radius;
    bool hidden;
};

const CandidateCase CANDIDATES[] = {
    {"small, straight behind", 3.75, 0.0, 0.25, true},
    {"inside the cover, behind its middle", 0.375, 0.0, 0.15, true},
    {"large behind, reaching past the rim", 2.0, 0.0, 1.5, false},
    {"beside", 0.0, 1.6, 0.25, false},
    {"in front", -3.0, 0.0, 0.25, false},
    {"poking out of the cover's front", -0.875, 0.0, 0.25, false},
};

const Vector3d EYE(0.0, -8000.0, 3000.0);

// The cover is a sphere at the origin, about 8,544 units from the eye, of a radius that makes it
// about 50 pixels across in the window, or about 200 (recorded by whole blocks of cells).
struct CoverCase {
    const char* name;
    double radius;
};

class OcclusionGridCoverTest : public OcclusionGridTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(OcclusionGridCoverTest, HidesWhatPassesNoFragmentAndNothingInSight) {
    const double cover = GetParam().radius;
    const ViewVolume view = ViewVolume::current();
    OcclusionGrid grid(view, renderer().limits().depthBits);
    ASSERT_TRUE(grid.active());
    drawCover(grid, view, Vector3d(0.0, 0.0, 0.0), cover);
    const Vector3d sight = (1.0 / EYE.length()) * (Vector3d(0.0, 0.0, 0.0) - EYE);
    for (const CandidateCase& c : CANDIDATES) {
        const Vector3d centre = cover * (c.behind * sight + Vector3d(c.aside, 0.0, 0.0));
        EXPECT_EQ(grid.hides(centre, SHELL_SCALE * cover * c.radius), c.hidden) << c.name;
        const int passing = passingFragments([&] { drawSphereAt(centre, cover * c.radius); });
        if (c.hidden) {
            EXPECT_EQ(passing, 0) << c.name;
        } else {
            EXPECT_GT(passing, 0) << c.name;
        }
    }
    // A grid started over for the same view keeps nothing of the cover.
    grid.reset(view, renderer().limits().depthBits);
    EXPECT_FALSE(grid.hides(cover * 3.75 * sight, SHELL_SCALE * cover * 0.25));
}

INSTANTIATE_TEST_SUITE_P(Covers, OcclusionGridCoverTest,
                         ::testing::Values(CoverCase{"FiftyPixelsAcross", 400.0},
                                           CoverCase{"TwoHundredPixelsAcrossByBlocks", 1500.0}),
                         testsupport::ByCaseName());

// A flat box (a shadow's bounds on the board) behind a sphere is hidden, and a shadow inside it
// drawn with GL_LESS passes no fragment; beside the sphere it is not hidden.
TEST_F(OcclusionGridTest, HidesAFlatBoxBehindASphere) {
    const ViewVolume view = ViewVolume::current();
    OcclusionGrid grid(view, renderer().limits().depthBits);
    drawCover(grid, view, Vector3d(0.0, 0.0, 300.0), 400.0);
    struct BoxCase {
        Vector3d lo;
        Vector3d hi;
        bool hidden;
    };
    const BoxCase boxes[] = {{{-100.0, 300.0, 0.0}, {100.0, 500.0, 2.0}, true},
                             {{600.0, 300.0, 0.0}, {800.0, 500.0, 2.0}, false}};
    for (const BoxCase& b : boxes) {
        EXPECT_EQ(grid.hidesBox(b.lo, b.hi), b.hidden) << b.lo;
        const int passing = passingFragments(
            [&] {
                glBegin(GL_QUADS);
                glVertex3d(b.lo.x, b.lo.y, 1.0);
                glVertex3d(b.hi.x, b.lo.y, 1.0);
                glVertex3d(b.hi.x, b.hi.y, 1.0);
                glVertex3d(b.lo.x, b.hi.y, 1.0);
                glEnd();
            },
            GL_LESS);
        EXPECT_EQ(passing == 0, b.hidden) << b.lo << ": " << passing << " fragments pass";
    }
}

// Only a camera's perspective view alone can be reasoned about: under an orthographic projection
// or a flattening model-view nothing is hidden, and a cover cut by the near plane covers nothing.
TEST_F(OcclusionGridTest, HidesNothingOutsideAPlainPerspectiveView) {
    const Vector3d behind = (1500.0 / EYE.length()) * (Vector3d(0.0, 0.0, 0.0) - EYE);
    {
        renderer().pushMatrix();
        renderer().scale(1.0f, 1.0f, 0.0f);
        OcclusionGrid flattened(ViewVolume::current(), 24);
        renderer().popMatrix();
        EXPECT_FALSE(flattened.active());
    }
    {
        renderer().matrixMode(MatrixStack::Projection);
        renderer().pushMatrix();
        renderer().loadIdentity();
        renderer().ortho(-5000, 5000, -4000, 4000, 1, 100000);
        renderer().matrixMode(MatrixStack::ModelView);
        OcclusionGrid orthographic(ViewVolume::current(), 24);
        renderer().matrixMode(MatrixStack::Projection);
        renderer().popMatrix();
        renderer().matrixMode(MatrixStack::ModelView);
        EXPECT_FALSE(orthographic.active());
        orthographic.add(Vector3d(0.0, 0.0, 0.0), 400.0, 0);
        EXPECT_FALSE(orthographic.hides(behind, 100.0));
    }
    OcclusionGrid grid(ViewVolume::current(), 24);
    // A sphere about the eye's near plane: 8,500 units ahead, the near plane at 50.
    const Vector3d nearEye = EYE + 0.0003 * (Vector3d(0.0, 0.0, 0.0) - EYE);
    grid.add(nearEye, 60.0, 0);
    EXPECT_FALSE(grid.hides(behind, 100.0));
    grid.add(Vector3d(0.0, 0.0, 0.0), 400.0, 0);
    EXPECT_TRUE(grid.hides(behind, 100.0));
}

} // namespace
