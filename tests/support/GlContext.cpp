#include "support/GlContext.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace testsupport {

namespace {
int window = 0;

void noDisplay() {}
} // namespace

void ensureGlWindow(int width, int height) {
    if (window == 0) {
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
}

void clearGlErrors() {
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

std::vector<GLfloat> feedbackBuffer(const std::function<void()>& draw, int bufferFloats) {
    std::vector<GLfloat> buffer(static_cast<size_t>(bufferFloats));
    glFeedbackBuffer(bufferFloats, GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    buffer.resize(used > 0 ? static_cast<size_t>(used) : 0);
    return buffer;
}

FeedbackCounts countFeedback(const std::function<void()>& draw, int bufferFloats) {
    const std::vector<GLfloat> buf = feedbackBuffer(draw, bufferFloats);
    FeedbackCounts counts;
    constexpr size_t VERTEX_FLOATS = 3; // GL_3D: x, y, z per vertex
    size_t i = 0;
    while (i < buf.size()) {
        const auto token = static_cast<GLint>(buf[i++]);
        switch (token) {
        case GL_POLYGON_TOKEN: {
            const auto n = static_cast<size_t>(buf[i++]);
            ++counts.polygons;
            counts.polygonVertices += static_cast<int>(n);
            i += n * VERTEX_FLOATS;
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            ++counts.lines;
            i += 2 * VERTEX_FLOATS;
            break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            ++counts.points;
            i += VERTEX_FLOATS;
            break;
        case GL_PASS_THROUGH_TOKEN: i += 1; break;
        default: ADD_FAILURE() << "unknown feedback token " << token; return counts;
        }
    }
    return counts;
}

void expectNear(const Vector3d& actual, const Vector3d& expected, double tol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << "y of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << "z of " << actual << " vs " << expected;
}

void GlTest::SetUp() {
    ensureGlWindow();
    clearGlErrors();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace testsupport
