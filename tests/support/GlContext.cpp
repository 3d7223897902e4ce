/*
 * Provides the one GLUT window the GL tests share, along with helpers to wait for events, read
 * pixels back and compare them. The first call of ensureGlWindow creates the window; later calls
 * only make it current and select the renderer again. GlTest::SetUp builds on that and gives each
 * test an empty error queue, identity matrices and a renderer in step with the driver.
 */
#include "support/GlContext.h"

#include "render/Renderer.h"

#include "render/fixed/FixedRenderer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace testsupport {

namespace {
// GLUT numbers windows from 1, so 0 means none has been created yet.
int window = 0;

// freeglut stops the program if it has to redraw a window that has no display callback.
void noDisplay() {}
} // namespace

void ensureGlWindow(int width, int height) {
    if (window == 0) {
        // glutInit ends the whole process when it cannot open a display, so this is checked first
        // and reported as a test failure.
        if (std::getenv("DISPLAY") == nullptr) {
            FAIL() << "no DISPLAY: run the GL tests under Xvfb (make test does)";
        }
        int argc = 1;
        char name[] = "nimbrel-tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowPosition(0, 0);
        glutInitWindowSize(width, height);
        window = glutCreateWindow("nimbrel-tests");
        glutDisplayFunc(noDisplay);
        // Let the window be mapped so the back buffer has its full size.
        for (int i = 0; i < 5; ++i) {
            glutMainLoopEvent();
        }
    }
    glutSetWindow(window);
    // The code under test draws through the fixed-function renderer, in this window.
    useRenderer(fixedFunctionRenderer());
}

bool eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        if (condition()) {
            return true;
        }
    }
    return false;
}

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
    const size_t common = std::min(a.size(), b.size()) / 3 * 3;
    // Pixels that only the longer image has count as differing: with 12 and 7 bytes, common is 6
    // and the count starts at (12 - 6 + 2) / 3 = 2.
    int differing = static_cast<int>((std::max(a.size(), b.size()) - common + 2) / 3);
    for (size_t p = 0; p < common; p += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            differs = differs || std::abs(a[p + c] - b[p + c]) > tolerance;
        }
        differing += differs ? 1 : 0;
    }
    return differing;
}

std::vector<unsigned char> readRgb(int width, int height, GLenum buffer) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    GLint alignment = 4;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // With the default alignment of 4, a row 5 pixels wide would take 16 bytes instead of 15 and
    // the read would run past the end of rgb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(buffer);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return rgb;
}

void clearGlErrors() {
    // The bound keeps this from looping forever if glGetError goes on returning an error, as it
    // may without a current context.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void expectNear(const Vector3d& actual, const Vector3d& expected, double tol) {
    // The tolerance applies to each axis separately, and EXPECT lets all three be reported.
    EXPECT_NEAR(actual.x, expected.x, tol) << "x of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << "y of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << "z of " << actual << " vs " << expected;
}

void GlTest::SetUp() {
    ensureGlWindow();
    clearGlErrors();
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    // Whatever a test before left, the renderer starts from what the driver holds.
    readFixedRendererState();
}

} // namespace testsupport
