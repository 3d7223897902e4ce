/*
 * Captures what a drawing emits and carries it back from window to world coordinates, so tests can
 * check shapes in world units. The mapping in emittedPolygons inverts exactly the view that
 * loadProbeView sets, and both take their numbers from the same constants. ProbeViewTest loads
 * that view after the base fixture has prepared the window.
 */
#include "support/DrawProbe.h"

#include "render/Renderer.h"

#include "base/Utilities.h"

#include <GL/freeglut.h>

#include "support/GlContext.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 600;
constexpr double HALF_X = 200;
constexpr double HALF_Y = 150;
constexpr double DEPTH = 1000;
} // namespace

void loadProbeView() {
    renderer().viewport(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    renderer().ortho(-HALF_X, HALF_X, -HALF_Y, HALF_Y, -DEPTH, DEPTH);
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    // Feedback reports only polygons that survive culling, so faces turned away would otherwise be
    // absent from the capture.
    glDisable(GL_CULL_FACE);
}

std::vector<Polygon> emittedPolygons(const std::function<void()>& draw) {
    std::vector<Polygon> polygons;
    for (const testsupport::FeedbackPolygon& emitted : testsupport::feedbackPolygons(draw)) {
        Polygon p;
        for (const testsupport::FeedbackVertex& v : emitted) {
            // Undo the viewport and the orthographic projection (depth = 0.5 - z / 2000).
            const double x = v.window.x * (2 * HALF_X / VIEW_WIDTH) - HALF_X;
            const double y = v.window.y * (2 * HALF_Y / VIEW_HEIGHT) - HALF_Y;
            // A window depth of 0.25 gives z = 500; depth 0 is the near end, z = 1000.
            const double z = (0.5 - v.window.z) * 2 * DEPTH;
            p.push_back(Vector3d(x, y, z));
        }
        if (!degenerate(p)) {
            polygons.push_back(p);
        }
    }
    return polygons;
}

bool degenerate(const Polygon& p) {
    // Twice the area of the polygon's fan, in world units squared: exactly zero when the corners
    // repeat one another, as the triangles that join the strips of a compiled list do.
    Vector3d doubledArea(0, 0, 0);
    // Fewer than three corners leave the sum at zero, so such a polygon counts as degenerate.
    // Corners (0,0,0), (4,0,0), (0,3,0) sum to (0,0,12), twice the area of 6.
    for (size_t k = 1; k + 1 < p.size(); ++k) {
        doubledArea += Vector3d::cross(p[k] - p[0], p[k + 1] - p[0]);
    }
    return doubledArea.length() == 0.0;
}

std::vector<Vector3d> vertices(const std::vector<Polygon>& polygons) {
    std::vector<Vector3d> all;
    for (const Polygon& p : polygons) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

MaterialState material(GLenum pname) {
    // A parameter with a single value, such as GL_SHININESS, fills only the first float; the
    // others stay zero.
    MaterialState m = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    glGetMaterialfv(GL_FRONT, pname, m.front);
    glGetMaterialfv(GL_BACK, pname, m.back);
    return m;
}

void ProbeViewTest::SetUp() {
    // The base resets both matrices to identity, so it has to run before the probe view is loaded.
    GlTest::SetUp();
    loadProbeView();
}

void ProbeViewTest::TearDown() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    setVersion(3);
}

size_t ProbeViewTest::spherePolygons(double radius) {
    return emittedPolygons([radius] { glutSolidSphere(radius, 25, 25); }).size();
}

} // namespace testsupport
