#pragma once
// Orientation as a quaternion (angles in degrees at the interface) and its 4x4 OpenGL matrix.

#include "math/Vector3d.h"

/// A 4x4 matrix stored column after column, as OpenGL takes it: row r, column c is m[4c + r].
class SimpleMatrix {
public:
    double m[16];

    /// The identity.
    SimpleMatrix() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
};

class Quaternion {
public:
    double s;
    Vector3d v;

    /// The identity rotation (1, (0, 0, 0)).
    Quaternion();
    /// A rotation of angleDeg degrees about axis; the axis is not normalised.
    Quaternion(double angleDeg, const Vector3d& axis);
    Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;

    /// s = cos h, v = sin h * axis with h = angleDeg / 360 * pi; the axis is used as given.
    void setAngleAndAxis(double angleDeg, const Vector3d& axis);
    /// Stores both parts.
    void setSAndV(double s_, const Vector3d& v_);
    /// A new quaternion (s, v).
    static Quaternion createFromSAndV(double s_, const Vector3d& v_);

    /// Full rotation angle in degrees; NaN when s lies outside [-1, 1].
    double getAngle() const;
    /// Unit rotation axis, or the vector part itself when it is shorter than 1e-06.
    Vector3d getAxis() const;

    /// Divides all four components by the quaternion's length (no guard for zero).
    void normalize();
    Quaternion& operator*=(double k);
    Quaternion& operator+=(const Quaternion& q);
    Quaternion& operator-=(const Quaternion& q);

    Quaternion operator+(const Quaternion& q) const;
    Quaternion operator-(const Quaternion& q) const;
    /// Hamilton product: turning by p * q is turning by q, then by p.
    Quaternion operator*(const Quaternion& q) const;
    /// (s, -v) / |q|^2; no guard for the zero quaternion.
    Quaternion inverse() const;
    /// u turned by this rotation; a non-unit quaternion still rotates without scaling.
    Vector3d rotate(const Vector3d& u) const;
    /// Rate of change of orientation q under the scene-frame spin vector omega (radians per second).
    static Quaternion derivative(const Vector3d& omega, const Quaternion& q);
    /// The rotation as a column-major 4x4 matrix (computed from a normalised copy).
    SimpleMatrix getRotationMatrix() const;
};

Quaternion operator*(double k, const Quaternion& q);
Quaternion operator*(const Quaternion& q, double k);
