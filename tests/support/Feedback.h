#pragma once
// Feedback-mode capture for the drawing tests: what a drawing emitted after clipping and culling,
// counted by kind or as polygons with their vertices carried back to world coordinates.

#include "math/Vector3d.h"

#include <GL/gl.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace testsupport {

/// Floats of the feedback buffer the capture routines use by default.
constexpr int FEEDBACK_FLOATS = 1 << 22;

/// What a drawing emitted in feedback mode (after clipping and culling).
struct FeedbackCounts {
    int polygons = 0;
    int polygonVertices = 0;
    int lines = 0;
    int points = 0;
};

/// Runs draw in GL_FEEDBACK mode (GL_3D) and counts what reached the rasteriser.
FeedbackCounts countFeedback(const std::function<void()>& draw, int bufferFloats = FEEDBACK_FLOATS);

/// Raw feedback buffer of draw, for tests that inspect vertex positions; type is the feedback
/// type (GL_3D: window x, y, z per vertex).
std::vector<GLfloat> feedbackBuffer(const std::function<void()>& draw, int bufferFloats = FEEDBACK_FLOATS,
                                    GLenum type = GL_3D);

/// One vertex of an emitted polygon.
struct FeedbackVertex {
    /// Under the model-view and projection matrices current when the capture began.
    Vector3d world;
    float s = 0.0f;
    float t = 0.0f;
    /// Window coordinates as the rasteriser received them (z is the depth in [0, 1]).
    Vector3d window;
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

/// Runs draw in GL_FEEDBACK mode (GL_3D_COLOR_TEXTURE) and returns every polygon it emitted;
/// anything but a polygon fails the test.
std::vector<FeedbackPolygon> feedbackPolygons(const std::function<void()>& draw);

/// The polygons one GL_QUADS quad turns into in feedback mode, as this GL library emits them.
size_t polygonsPerQuad();
/// The polygons one glutSolidCube turns into in feedback mode.
size_t polygonsPerCube();

} // namespace testsupport
