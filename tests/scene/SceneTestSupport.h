#pragma once
// Scene test helpers: the bounds of captured polygons and an oblique view that shows every face of a
// box. The feedback capture and the scratch folder come from tests/support.

#include "math/Vector3d.h"
#include "support/Feedback.h"
#include "support/ScratchDir.h"

#include <cstddef>
#include <vector>

namespace scenetest {

using testsupport::FeedbackPolygon;
using testsupport::feedbackPolygons;
using testsupport::FeedbackVertex;
using testsupport::ScratchDir;

/// Axis-aligned bounds of a set of vertices.
struct Extent {
    Vector3d lo;
    Vector3d hi;
    Vector3d center() const { return (lo + hi) * 0.5; }
    Vector3d size() const { return hi - lo; }
};

/// The bounds of the vertices of polygons [first, first + count).
Extent extentOf(const std::vector<FeedbackPolygon>& polygons, size_t first, size_t count);

/// A projection containing a centred cube of the given half edge, seen obliquely so that no
/// face of an axis-aligned box is edge-on; model-view = that view times a shift by -offset.
void obliqueOrtho(double halfEdge, const Vector3d& offset = Vector3d());

} // namespace scenetest
