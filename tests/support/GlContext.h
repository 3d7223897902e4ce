#pragma once
// Shared test helpers: a real GLUT window as GL context and vector comparisons; the feedback
// capture comes along (support/Feedback.h).

#include "math/Vector3d.h"
#include "render/Renderer.h"
#include "support/Feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

/// Opens one GLUT window of the given size for the whole test process (on the first call) and
/// makes its context current. Needs an X display (the tests run under Xvfb).
void ensureGlWindow(int width = 800, int height = 600);

/// Runs GLUT's event loop until the condition holds, or five seconds have passed, and says whether
/// it held: the window system answers a map, move or resize request in its own time.
bool eventually(const std::function<bool()>& condition);

/// Drains every pending OpenGL error.
void clearGlErrors();

/// The RGB bytes of the lower-left width x height pixels of a colour buffer (GL_BACK or GL_FRONT),
/// rows bottom first and packed tight; the pack alignment and the read buffer are put back after.
std::vector<unsigned char> readRgb(int width, int height, GLenum buffer = GL_BACK);

/// The pixels of two RGB pictures of one size (as readRgb gives them) that differ by more than
/// tolerance in a channel; the pixels beyond the smaller one's end count as differing.
int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                    int tolerance = 0);

/// Expects every component of actual within tol of expected.
void expectNear(const Vector3d& actual, const Vector3d& expected, double tol = 1e-9);

/// The renderer's translate, rotate and scale given doubles, made floats as GL's double entries do.
inline void translated(double x, double y, double z) {
    renderer().translate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
inline void rotated(double angle, double x, double y, double z) {
    renderer().rotate(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y),
                      static_cast<float>(z));
}
inline void scaled(double x, double y, double z) {
    renderer().scale(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

/// Fixture for tests that draw: a current context, a cleared error queue, default matrices.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace testsupport
