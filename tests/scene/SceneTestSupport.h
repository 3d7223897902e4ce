#pragma once
// Scene test helpers: feedback-mode capture with vertices carried back to world coordinates, and
// scratch directories for image files.

#include "math/Vector3d.h"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

struct FeedbackVertex {
    /// Under the model-view and projection matrices current when the capture began.
    Vector3d world;
    float s = 0.0f;
    float t = 0.0f;
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

/// Runs draw in GL_FEEDBACK mode (GL_3D_COLOR_TEXTURE) and returns every polygon it emitted.
std::vector<FeedbackPolygon> feedbackPolygons(const std::function<void()>& draw);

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

/// A new empty directory under the test temp dir, private to this test; removed with everything
/// in it when the object goes. One at a time per process.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    /// The directory's path ending in '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool owned_ = false;
};

} // namespace scenetest
