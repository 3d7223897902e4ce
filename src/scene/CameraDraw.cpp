// The drawing half of Camera: its view and perspective loaded into the GL matrices.
#include "scene/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

void Camera::glSetup() const {
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, 0.0, 0.0, 1.0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}
