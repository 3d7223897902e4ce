#pragma once
// Three-component double vector: points, directions, velocities and spin vectors (z is up).

#include <cmath>
#include <ostream>

class Vector3d {
public:
    double x;
    double y;
    double z;

    /// The zero vector.
    constexpr Vector3d() : x(0.0), y(0.0), z(0.0) {}
    /// The vector (x, y, z).
    constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    Vector3d(const Vector3d&) = default;
    Vector3d& operator=(const Vector3d&) = default;

    Vector3d& operator+=(const Vector3d& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3d& operator-=(const Vector3d& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3d& operator*=(double k) {
        x = k * x;
        y = k * y;
        z = k * z;
        return *this;
    }
    /// Divides each component by k (a true division, not a multiplication by 1/k).
    Vector3d& operator/=(double k) {
        x = x / k;
        y = y / k;
        z = z / k;
        return *this;
    }

    /// Euclidean length.
    double length() const { return std::sqrt(x * x + y * y + z * z); }

    /// Scales to unit length in place; a vector shorter than 1e-06 is left as it is.
    void normalize() {
        const double len = std::sqrt(x * x + y * y + z * z);
        if (len < NORMALIZE_EPSILON) {
            return;
        }
        x = x / len;
        y = y / len;
        z = z / len;
    }

    /// Limits the length to [minLength, maxLength]; maxLength >= 1e+30 means no upper limit and
    /// minLength <= 0 no lower one. The upper limit wins when the two conflict. A zero vector
    /// stays zero: it has no direction to stretch along.
    void clamp(double minLength, double maxLength) {
        const double len = length();
        if (maxLength < NO_LIMIT && len > maxLength) {
            *this *= maxLength / len;
        } else if (minLength > 0.0 && len < minLength && len > 0.0) {
            *this *= minLength / len;
        }
    }

    /// a . b, summed in x, y, z order.
    static double dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    /// Right-handed cross product a x b.
    static Vector3d cross(const Vector3d& a, const Vector3d& b) {
        return Vector3d(a.y * b.z - b.y * a.z, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }

    /// Distance between two points.
    static double dist(const Vector3d& a, const Vector3d& b) {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        const double dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    /// Unit vector along v; v itself when it is shorter than 1e-06.
    static Vector3d normalize(const Vector3d& v) {
        const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len < NORMALIZE_EPSILON) {
            return v;
        }
        const double r = 1.0 / len;
        return Vector3d(v.x * r, v.y * r, v.z * r);
    }

    /// The part of u parallel to v; v must not be zero.
    static Vector3d parProject(const Vector3d& u, const Vector3d& v) {
        const double k = dot(u, v) * (1.0 / (v.x * v.x + v.y * v.y + v.z * v.z));
        return Vector3d(v.x * k, v.y * k, v.z * k);
    }

    /// The part of u orthogonal to v; v must not be zero.
    static Vector3d orthProject(const Vector3d& u, const Vector3d& v) {
        const double k = dot(u, v) * (1.0 / (v.x * v.x + v.y * v.y + v.z * v.z));
        return Vector3d(u.x - v.x * k, u.y - v.y * k, u.z - v.z * k);
    }

    /// Cartesian point of (r, azimuth, polar angle from +z), angles in radians.
    static Vector3d sphericalToCartesian(const Vector3d& p) {
        const double r = p.x;
        const double theta = p.y;
        const double phi = p.z;
        return Vector3d(std::sin(phi) * (std::cos(theta) * r), std::sin(phi) * (std::sin(theta) * r),
                        std::cos(phi) * r);
    }

    /// (r, azimuth, minus the elevation above the x-y plane) of a Cartesian point. The third
    /// component is not the polar angle, so this is not the inverse of sphericalToCartesian.
    static Vector3d cartesianToSpherical(const Vector3d& c) {
        return Vector3d(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), std::atan2(c.y, c.x),
                        -std::atan2(c.z, std::sqrt(c.x * c.x + c.y * c.y)));
    }

    /// (1, 0, 0).
    static Vector3d xUnit() { return Vector3d(1.0, 0.0, 0.0); }
    /// (0, 1, 0).
    static Vector3d yUnit() { return Vector3d(0.0, 1.0, 0.0); }
    /// (0, 0, 1), the up direction.
    static Vector3d zUnit() { return Vector3d(0.0, 0.0, 1.0); }
    /// (0, 0, 0).
    static Vector3d zero() { return Vector3d(0.0, 0.0, 0.0); }

    /// Lengths below this are too short to give a direction.
    static constexpr double NORMALIZE_EPSILON = 1e-06;
    /// A length limit at or above this means "no limit".
    static constexpr double NO_LIMIT = 1e+30;
};

inline Vector3d operator+(const Vector3d& a, const Vector3d& b) {
    return Vector3d(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3d operator-(const Vector3d& a, const Vector3d& b) {
    return Vector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3d operator-(const Vector3d& a) { return Vector3d(-a.x, -a.y, -a.z); }
inline Vector3d operator*(double k, const Vector3d& a) { return Vector3d(k * a.x, k * a.y, k * a.z); }
inline Vector3d operator*(const Vector3d& a, double k) { return Vector3d(k * a.x, k * a.y, k * a.z); }
inline Vector3d operator/(const Vector3d& a, double k) { return Vector3d(a.x / k, a.y / k, a.z / k); }

/// Writes "[x, y, z]" with the stream's own number formatting and no line end.
inline std::ostream& operator<<(std::ostream& out, const Vector3d& v) {
    return out << "[" << v.x << ", " << v.y << ", " << v.z << "]";
}
