// The drawing half of Camera: its view and perspective loaded into the renderer's matrices.
#include "scene/Camera.h"

#include "render/Renderer.h"

void Camera::glSetup() const {
    const Renderer& r = renderer();
    r.loadIdentity();
    r.lookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, 0.0, 0.0, 1.0);
    r.matrixMode(MatrixStack::Projection);
    r.loadIdentity();
    r.perspective(fovy, aspect, zNear, zFar);
    r.matrixMode(MatrixStack::ModelView);
}
