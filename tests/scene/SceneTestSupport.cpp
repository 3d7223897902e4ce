#include "SceneTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace scenetest {

std::vector<FeedbackPolygon> feedbackPolygons(const std::function<void()>& draw) {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    constexpr int BUFFER_FLOATS = 1 << 22;
    std::vector<GLfloat> buf(BUFFER_FLOATS);
    glFeedbackBuffer(BUFFER_FLOATS, GL_3D_COLOR_TEXTURE, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    // Window x, y, z; colour r, g, b, a; texture s, t, r, q.
    constexpr size_t VERTEX_FLOATS = 11;
    std::vector<FeedbackPolygon> polygons;
    size_t i = 0;
    while (i < static_cast<size_t>(std::max(used, 0))) {
        const auto token = static_cast<GLint>(buf[i++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const auto n = static_cast<size_t>(buf[i++]);
        FeedbackPolygon polygon;
        for (size_t k = 0; k < n; ++k, i += VERTEX_FLOATS) {
            FeedbackVertex v;
            gluUnProject(buf[i], buf[i + 1], buf[i + 2], modelView, projection, viewport, &v.world.x,
                         &v.world.y, &v.world.z);
            v.s = buf[i + 7];
            v.t = buf[i + 8];
            polygon.push_back(v);
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

Extent extentOf(const std::vector<FeedbackPolygon>& polygons, size_t first, size_t count) {
    Extent e{Vector3d(1e300, 1e300, 1e300), Vector3d(-1e300, -1e300, -1e300)};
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
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-r, r, -r, r, -r, r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(30.0, 1.0, 0.5, 0.2);
    glTranslated(-offset.x, -offset.y, -offset.z);
}

namespace {

/// Set while a scratch directory exists, so that a death test's child, which runs the same test
/// again in a new process and leaves it through exit, uses the parent's directory.
constexpr const char* SCRATCH_ENV = "NIMBREL_SCENE_SCRATCH";

} // namespace

ScratchDir::ScratchDir() {
    if (const char* inherited = std::getenv(SCRATCH_ENV)) {
        path_ = inherited;
        return;
    }
    std::string pattern = testing::TempDir() + "nimbrel-scene-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a directory from " << pattern;
        return;
    }
    path_ = pattern + "/";
    owned_ = true;
    setenv(SCRATCH_ENV, path_.c_str(), 1);
}

ScratchDir::~ScratchDir() {
    if (owned_) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        unsetenv(SCRATCH_ENV);
    }
}

} // namespace scenetest
