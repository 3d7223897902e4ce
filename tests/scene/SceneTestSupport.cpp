/*
 * Measures captured polygons and sets up the view they are captured in, both in the coordinates
 * that FeedbackVertex::world carries.
 */
#include "SceneTestSupport.h"

#include "support/GlContext.h"

#include "render/Renderer.h"

#include <GL/gl.h>

#include <algorithm>

namespace scenetest {

Extent extentOf(const std::vector<FeedbackPolygon>& polygons, size_t first, size_t count) {
    // The bounds start inside out, so the first vertex sets both ends; with no vertex they stay
    // that way, lo above hi.
    Extent e{Vector3d(1e300, 1e300, 1e300), Vector3d(-1e300, -1e300, -1e300)};
    // A range running past the last polygon is cut short there.
    for (size_t p = first; p < first + count && p < polygons.size(); ++p) {
        for (const FeedbackVertex& v : polygons[p]) {
            e.lo = Vector3d(std::min(e.lo.x, v.world.x), std::min(e.lo.y, v.world.y),
                            std::min(e.lo.z, v.world.z));
            e.hi = Vector3d(std::max(e.hi.x, v.world.x), std::max(e.hi.y, v.world.y),
                            std::max(e.hi.z, v.world.z));
        }
    }
    return e;
}

void obliqueOrtho(double halfEdge, const Vector3d& offset) {
    // The cube's corners reach sqrt(3) half edges from its centre, whatever the rotation.
    const double r = 1.8 * halfEdge;
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    renderer().ortho(-r, r, -r, r, -r, r);
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    // GL applies the last step first: a vertex is shifted by -offset, then turned about the
    // origin.
    testsupport::rotated(30.0, 1.0, 0.5, 0.2);
    testsupport::translated(-offset.x, -offset.y, -offset.z);
}

} // namespace scenetest
