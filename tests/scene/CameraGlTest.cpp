/*
 * Checks the two matrices that Camera::glSetup loads against ones worked out here in double
 * precision from the look-at and perspective formulas. A camera is built, updateEye places its
 * eye, glSetup loads the matrices, and glGetDoublev reads them back. The second test needs no
 * formula for them: it carries the orbit centre through the loaded matrices by hand and looks
 * where it lands.
 */
#include "scene/Camera.h"

#include "base/Utilities.h"
#include "math/Angles.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Column-major 4 x 4 matrix.
struct Matrix {
    double m[16] = {};
    // The same order as glGetDoublev fills its array, so the two can be compared by index: at(2,
    // 3) is m[14].
    double& at(int row, int col) { return m[4 * col + row]; }
};

/// The view of an eye at eye looking at center with +z up: rows side, up, -forward.
Matrix lookAt(const Vector3d& eye, const Vector3d& center) {
    const Vector3d f = Vector3d::normalize(center - eye);
    // The viewing direction must not be parallel to z, or this cross product is zero and has no
    // direction. The steepest case below is 85.5 degrees.
    const Vector3d s = Vector3d::normalize(Vector3d::cross(f, Vector3d(0, 0, 1)));
    const Vector3d u = Vector3d::cross(s, f);
    Matrix r;
    const Vector3d rows[3] = {s, u, f * -1.0};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
        // The last column cancels the eye's own position, so the eye maps to the origin.
        r.at(i, 3) = -Vector3d::dot(rows[i], eye);
    }
    r.at(3, 3) = 1;
    return r;
}

/// The perspective of a vertical field of view fovyDeg.
Matrix perspective(double fovyDeg, double aspect, double zNear, double zFar) {
    // Half the angle in radians: at 90 degrees the tangent of 45 is 1, so f is 1.
    const double f = 1.0 / std::tan(fovyDeg * PI / 360.0);
    Matrix p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    p.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    p.at(3, 2) = -1;
    return p;
}

/// OpenGL keeps its matrices in single precision.
void expectMatrixNear(const GLdouble* actual, const Matrix& expected, const char* what) {
    for (int k = 0; k < 16; ++k) {
        // Relative above 1, absolute below: an entry of 8000 may be off by 0.16, an entry of 0 by
        // 0.00002.
        const double tol = 2e-5 * std::fmax(1.0, std::fabs(expected.m[k]));
        EXPECT_NEAR(actual[k], expected.m[k], tol) << what << " element " << k;
    }
}

class CameraGlTest : public testsupport::GlTest {};

TEST_F(CameraGlTest, GlSetupLoadsTheViewAndThePerspective) {
    const struct {
        Vector3d center;
        double azimuthDeg, elevationDeg, distance;
        float fovy, aspect, zNear, zFar;
    } cases[] = {
        {Vector3d(250, -1750, 50), 315, 35, 8000, 30, 800.0f / 600.0f, 50, 100000},
        {Vector3d(-20, 30, 400), 100, -30, 900, 45, 2.0f, 1, 500},
        {Vector3d(0, 0, 0), 0, 85.5, 10, 90, 0.5f, 0.1f, 50},
    };
    setVersion(1);
    for (const auto& c : cases) {
        Camera cam(c.center, c.azimuthDeg, c.elevationDeg, c.distance, c.fovy, c.aspect, c.zNear, c.zFar);
        // The view looks at the orbit centre, not at the target.
        cam.setTarget(c.center + Vector3d(300, -200, 100), c.center);
        // The constructor leaves the eye at the origin, so updateEye has to run before glSetup.
        cam.updateEye(0.02);
        // Whatever was loaded before is replaced.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glTranslated(5, 6, 7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(40, 1, 2, 3);

        cam.glSetup();

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        expectMatrixNear(m, lookAt(cam.eye, cam.center), "model-view");
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        expectMatrixNear(m, perspective(c.fovy, c.aspect, c.zNear, c.zFar), "projection");
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The centre lands in the middle of the picture, straight ahead of the eye.
TEST_F(CameraGlTest, CentreProjectsToTheMiddleOfTheView) {
    setVersion(3);
    // Base and true distance both start at 2000, so there is nothing to zoom in to and the centre
    // stays 2000 ahead of the eye.
    Camera cam(Vector3d(250, -1750, 50), 315, 35, 2000, 30, 800.0f / 600.0f, 50, 100000);
    cam.updateEye(0.02);
    cam.glSetup();
    GLdouble mv[16], pr[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    const double p[4] = {cam.center.x, cam.center.y, cam.center.z, 1};
    double eyeSpace[4] = {}, clip[4] = {};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            eyeSpace[r] += mv[4 * k + r] * p[k];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            clip[r] += pr[4 * k + r] * eyeSpace[k];
        }
    }
    EXPECT_NEAR(eyeSpace[0], 0, 1e-2);
    EXPECT_NEAR(eyeSpace[1], 0, 1e-2);
    // Negative because an OpenGL eye looks down its own -z axis.
    EXPECT_NEAR(eyeSpace[2], -2000, 1e-2);
    EXPECT_NEAR(clip[0] / clip[3], 0, 1e-6);
    EXPECT_NEAR(clip[1] / clip[3], 0, 1e-6);
}

} // namespace
