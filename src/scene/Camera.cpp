#include "scene/Camera.h"

#include "base/Utilities.h"
#include "math/Angles.h"
#include "math/RoundedMath.h"

#include <cmath>

namespace {

/// The steepest the user may tilt the view: 85.5 degrees, in radians.
constexpr double MAX_ELEVATION = 1.4922565104551517;
/// The automatic zoom grows its step by this factor times the square root of the run length.
constexpr double ZOOM_RATE = 0.001;
/// Zoom out once the target is further off the viewing axis than fovy / this, in degrees.
constexpr double ZOOM_OUT_DIVISOR = 2.25;
/// Zoom back in once the target is closer to the viewing axis than fovy times this, in degrees.
constexpr double ZOOM_IN_FACTOR = 0.25;

} // namespace

int Camera::zoomInCount = 0;
int Camera::zoomOutCount = 0;

Camera::Camera()
    : center(), target(), eye(), angle(0.0), elevation(0.0), baseDistance(1.0), trueDistance(1.0),
      fovy(30.0f), aspect(1.0f), zNear(1.0f), zFar(100000.0f) {}

Camera::Camera(const Vector3d& point, double azimuthDeg, double elevationDeg, double distance, float fovy_,
               float aspect_, float zNear_, float zFar_)
    : center(point), target(point), eye(), angle(toRadians(azimuthDeg)), elevation(toRadians(elevationDeg)),
      baseDistance(distance), trueDistance(distance), fovy(fovy_), aspect(aspect_), zNear(zNear_),
      zFar(zFar_) {}

void Camera::setAngle(double deg) { angle = toRadians(deg); }

void Camera::setElevation(double deg) { elevation = toRadians(deg); }

void Camera::setBaseDistance(double d) { baseDistance = d; }

void Camera::setTrueDistance(double d) { trueDistance = d; }

void Camera::rotate(double deg) { angle += toRadians(deg); }

void Camera::elevate(double deg) {
    elevation += toRadians(deg);
    // Short of the pole, so that the view direction never becomes parallel to the up vector.
    if (elevation > MAX_ELEVATION) {
        elevation = MAX_ELEVATION;
    } else if (elevation < -MAX_ELEVATION) {
        elevation = -MAX_ELEVATION;
    }
}

void Camera::zoomOut(double factor) {
    baseDistance *= factor;
    trueDistance *= factor;
}

void Camera::setTarget(const Vector3d& keepInView, const Vector3d& orbitCenter) {
    target = keepInView;
    center = orbitCenter;
}

void Camera::updateEye(double /*dt*/) {
    const double r = trueDistance;
    const double phi = HALF_PI - elevation;
    // The eye is part of the frame's state: rounded the same on every system (math/RoundedMath.h).
    eye.z = rounded::cos(phi) * r + center.z;
    eye.x = rounded::cos(angle) * (rounded::sin(phi) * r) + center.x;
    eye.y = rounded::sin(angle) * (rounded::sin(phi) * r) + center.y;
    const Vector3d v = Vector3d::normalize(center - eye);
    const Vector3d w = Vector3d::normalize(target - eye);

    if (getVersion() <= 1) {
        return;
    }

    // Two unit vectors can have a dot product a rounding step above 1; the angle is then not a
    // number, both comparisons below fail, nothing zooms in that call and both runs end.
    const double offAxisDeg = rounded::acos(Vector3d::dot(v, w)) * 180.0 / PI;

    // The first step of a run changes nothing; the steps then grow with the run's length.
    if (offAxisDeg > fovy / ZOOM_OUT_DIVISOR) {
        const int n = zoomOutCount;
        zoomOutCount = n + 1;
        trueDistance = trueDistance * (1.0 + ZOOM_RATE * std::sqrt(static_cast<double>(n)));
    } else {
        zoomOutCount = 0;
    }

    if (offAxisDeg < fovy * ZOOM_IN_FACTOR && trueDistance > baseDistance) {
        const int n = zoomInCount;
        zoomInCount = n + 1;
        const double d = trueDistance / (1.0 + ZOOM_RATE * std::sqrt(static_cast<double>(n)));
        trueDistance = d > baseDistance ? d : baseDistance;
        return;
    }
    zoomInCount = 0;
}
