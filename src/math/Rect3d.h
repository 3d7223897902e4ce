#pragma once
// Axis-aligned box given by two corners, stored in the order given (low corner first by convention).

#include "math/Vector3d.h"

class Rect3d {
public:
    Vector3d lo;
    Vector3d hi;

    constexpr Rect3d(const Vector3d& lo_, const Vector3d& hi_) : lo(lo_), hi(hi_) {}

    /// The three edge lengths hi - lo.
    Vector3d width() const { return hi - lo; }
    /// Midpoint of the two corners.
    Vector3d center() const { return (lo + hi) / 2.0; }

    /// Scales the box about its centre, axis by axis; a negative factor swaps lo and hi on that axis.
    void scale(const Vector3d& factors) {
        const Vector3d c = (lo + hi) / 2.0;
        Vector3d h = hi - c;
        h.x = h.x * factors.x;
        h.y = h.y * factors.y;
        h.z = h.z * factors.z;
        lo = c - h;
        hi = c + h;
    }
};
