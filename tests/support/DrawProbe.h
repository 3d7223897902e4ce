#pragma once
// Feedback capture for the drawing tests: a fixed orthographic view in which feedback window
// coordinates map back to world coordinates, so emitted vertices can be checked in world units.

#include "math/Vector3d.h"

#include "support/GlContext.h"

#include <GL/gl.h>

#include <functional>
#include <vector>

namespace testsupport {

/// One emitted polygon's vertices in world coordinates.
using Polygon = std::vector<Vector3d>;

/// Loads the view: an 800 x 600 viewport onto x in [-200, 200], y in [-150, 150] (2 pixels per
/// unit on both axes) looking down z, with z in [-1000, 1000]; identity model-view, no culling.
void loadProbeView();

/// What draw emits, as polygons in world coordinates (assumes loadProbeView and an identity
/// model-view at the call). Polygons of no area are left out: a display list may join the strips
/// of a tessellation with such triangles, which cover no pixel.
std::vector<Polygon> emittedPolygons(const std::function<void()>& draw);

/// True when the polygon covers no area (its corners repeat or lie on one line through them).
bool degenerate(const Polygon& p);

/// Every vertex of the polygons in order.
std::vector<Vector3d> vertices(const std::vector<Polygon>& polygons);

/// The four components of a material parameter of the front and of the back faces.
struct MaterialState {
    GLfloat front[4];
    GLfloat back[4];
};
MaterialState material(GLenum pname);

/// Fixture of the drawing tests: the probe view loaded, no GL error left behind, version 3 again
/// afterwards.
class ProbeViewTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Polygons of the plain sphere of the given radius, as this GL library tessellates it.
    static size_t spherePolygons(double radius);
};

} // namespace testsupport
