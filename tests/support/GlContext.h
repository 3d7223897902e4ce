#pragma once
// Shared test helpers: a real GLUT window as GL context, vector comparisons and feedback counting.

#include "math/Vector3d.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

/// Opens one GLUT window of the given size for the whole test process (on the first call) and
/// makes its context current. Needs an X display (the tests run under Xvfb).
void ensureGlWindow(int width = 800, int height = 600);

/// Drains every pending OpenGL error.
void clearGlErrors();

/// What a drawing emitted in feedback mode (after clipping and culling).
struct FeedbackCounts {
    int polygons = 0;
    int polygonVertices = 0;
    int lines = 0;
    int points = 0;
};

/// Runs draw in GL_FEEDBACK mode (GL_3D) and counts what reached the rasteriser.
FeedbackCounts countFeedback(const std::function<void()>& draw, int bufferFloats = 1 << 22);

/// Raw feedback buffer of draw (GL_3D), for tests that inspect vertex positions.
std::vector<GLfloat> feedbackBuffer(const std::function<void()>& draw, int bufferFloats = 1 << 22);

/// Expects every component of actual within tol of expected.
void expectNear(const Vector3d& actual, const Vector3d& expected, double tol = 1e-9);

/// Fixture for tests that draw: a current context, a cleared error queue, default matrices.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace testsupport
