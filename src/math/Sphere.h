#pragma once
// A sphere given by centre and radius: the collision solid of the balloon and the obstacles.

#include "math/Vector3d.h"

class Sphere {
public:
    double radius;
    Vector3d center;

    /// Radius 1 at the origin.
    Sphere() : radius(1.0), center() {}
    Sphere(double radius_, const Vector3d& center_) : radius(radius_), center(center_) {}

    double getRadius() const { return radius; }
    Vector3d getCenter() const { return center; }

    /// True when the centres are strictly closer than the sum of the radii (touching is no overlap).
    bool collidesWith(const Sphere& other) const {
        return Vector3d::dist(other.center, center) < other.radius + radius;
    }

    /// The surface point in the direction of p; next to the centre when p is within 1e-06 of it.
    Vector3d surfacePointTo(const Vector3d& p) const {
        const Vector3d n = Vector3d::normalize(p - center);
        return center + radius * n;
    }
};
