/*
 * Builds, combines and applies rotations held as a scalar s and a vector v. Angles come in as
 * degrees and are halved into s and v; sums, products and inverses then work on those components
 * alone. The arithmetic never restores unit length: rotate() and getRotationMatrix() cancel it
 * themselves, while getAngle() reads s as it stands and needs a unit quaternion.
 */
#include "math/Quaternion.h"

#include "math/Angles.h"
#include "math/RoundedMath.h"

#include <cmath>

Quaternion::Quaternion() { setAngleAndAxis(0.0, Vector3d(1.0, 0.0, 0.0)); }

Quaternion::Quaternion(double angleDeg, const Vector3d& axis) { setAngleAndAxis(angleDeg, axis); }

void Quaternion::setAngleAndAxis(double angleDeg, const Vector3d& axis) {
    const double half = angleDeg / 360.0 * PI;
    // Rounded the same on every system (math/RoundedMath.h): the balloon's orientation is state.
    s = rounded::cos(half);
    v = rounded::sin(half) * axis;
}

void Quaternion::setSAndV(double s_, const Vector3d& v_) {
    s = s_;
    v = v_;
}

Quaternion Quaternion::createFromSAndV(double s_, const Vector3d& v_) {
    Quaternion q;
    q.setSAndV(s_, v_);
    return q;
}

// The range is 0 to 360, not 0 to 180: s = -0.7071 gives about 270 degrees.
double Quaternion::getAngle() const { return std::acos(s) * 360.0 / PI; }

Vector3d Quaternion::getAxis() const { return Vector3d::normalize(v); }

void Quaternion::normalize() {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + s * s);
    v.x /= n;
    v.y /= n;
    v.z /= n;
    s /= n;
}

Quaternion& Quaternion::operator*=(double k) {
    s = k * s;
    v = k * v;
    return *this;
}

Quaternion& Quaternion::operator+=(const Quaternion& q) {
    s += q.s;
    v += q.v;
    return *this;
}

Quaternion& Quaternion::operator-=(const Quaternion& q) {
    s -= q.s;
    v -= q.v;
    return *this;
}

Quaternion Quaternion::operator+(const Quaternion& q) const { return createFromSAndV(s + q.s, v + q.v); }

Quaternion Quaternion::operator-(const Quaternion& q) const { return createFromSAndV(s - q.s, v - q.v); }

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return createFromSAndV(s * q.s - Vector3d::dot(v, q.v), (s * q.v + q.s * v) + Vector3d::cross(v, q.v));
}

Quaternion Quaternion::inverse() const {
    const double n2 = v.x * v.x + v.y * v.y + v.z * v.z + s * s;
    return createFromSAndV(s / n2, v * (-1.0 / n2));
}

Vector3d Quaternion::rotate(const Vector3d& u) const {
    const Quaternion a = createFromSAndV(0.0, u);
    // The inverse divides by the squared length, which cancels the factor this quaternion brings
    // in on both sides of u.
    const Quaternion b = a * inverse();
    const Quaternion c = (*this) * b;
    return c.v;
}

Quaternion Quaternion::derivative(const Vector3d& omega, const Quaternion& q) {
    // The spin stands on the left because omega is in the scene frame; q * omega would take it in
    // the body's own frame.
    return createFromSAndV(0.0, 0.5 * omega) * q;
}

SimpleMatrix Quaternion::getRotationMatrix() const {
    Quaternion unit = *this;
    unit.normalize();
    const double S = unit.s;
    const double X = unit.v.x;
    const double Y = unit.v.y;
    const double Z = unit.v.z;

    // The identity start supplies the last row and column, which are not written below. A 90
    // degree turn about z has S = Z = 0.7071, so m[1] = 1 and m[4] = -1: x goes to y.
    SimpleMatrix r;
    r.m[0] = 1 - 2 * Y * Y - 2 * Z * Z;
    r.m[1] = 2 * X * Y + 2 * S * Z;
    r.m[2] = 2 * X * Z - 2 * S * Y;
    r.m[4] = 2 * X * Y - 2 * S * Z;
    r.m[5] = 1 - 2 * X * X - 2 * Z * Z;
    r.m[6] = 2 * Y * Z + 2 * S * X;
    r.m[8] = 2 * X * Z + 2 * S * Y;
    r.m[9] = 2 * Y * Z - 2 * S * X;
    r.m[10] = 1 - 2 * X * X - 2 * Y * Y;
    return r;
}

Quaternion operator*(double k, const Quaternion& q) { return Quaternion::createFromSAndV(k * q.s, k * q.v); }

Quaternion operator*(const Quaternion& q, double k) { return Quaternion::createFromSAndV(k * q.s, k * q.v); }
