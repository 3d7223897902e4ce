#pragma once
// An eye orbiting a centre point at an azimuth, an elevation and a distance, looking at it with
// +z up; from version 2 it zooms out and back in by itself to keep its target in view.

#include "math/Vector3d.h"

class Camera {
public:
    Vector3d center;
    Vector3d target;
    Vector3d eye;
    /// Azimuth in radians, from +x towards +y.
    double angle;
    /// Height angle in radians above the horizontal through center.
    double elevation;
    /// The distance the user sets; the automatic zoom never comes closer.
    double baseDistance;
    /// The distance actually used.
    double trueDistance;
    /// Vertical field of view in degrees.
    float fovy;
    float aspect;
    float zNear;
    float zFar;

    Camera();
    /// Angles in degrees; the elevation is not limited here.
    Camera(const Vector3d& point, double azimuthDeg, double elevationDeg, double distance, float fovy_,
           float aspect_, float zNear_, float zFar_);

    void setAngle(double deg);
    void setElevation(double deg);
    void setBaseDistance(double d);
    void setTrueDistance(double d);
    /// Adds to the azimuth (degrees), without wrapping.
    void rotate(double deg);
    /// Adds to the elevation (degrees), limited to +-85.5 degrees.
    void elevate(double deg);
    /// Multiplies both distances by factor.
    void zoomOut(double factor);
    /// target = keepInView, then center = orbitCenter.
    void setTarget(const Vector3d& keepInView, const Vector3d& orbitCenter);
    /// Places the eye and runs the automatic zoom; dt is not used.
    void updateEye(double dt);
    /// Loads the view into the model-view matrix and the perspective into the projection matrix.
    void glSetup() const;

    /// Consecutive calls of updateEye that zoomed in / out, shared by all cameras.
    static int zoomInCount;
    static int zoomOutCount;
};
