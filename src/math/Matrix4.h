#pragma once
// Points through a 4x4 matrix stored column-major, as OpenGL keeps its matrices.

#include "math/Vector3d.h"

#include <algorithm>
#include <cmath>

/// The image of the point (x, y, z, 1) under the column-major matrix m, in homogeneous
/// coordinates: image[r] is row r of m times the point.
inline void transformPoint(const float* m, double x, double y, double z, double image[4]) {
    for (int r = 0; r < 4; ++r) {
        image[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
}

/// Widens the box from lo to hi to hold the images under m (column-major) of the eight corners of
/// the cube of half-side reach about centre; the image of a flattening is affine, so the image
/// of anything within the cube lies within them. False, leaving the box part-widened, when a
/// corner has no finite image.
inline bool addTransformedCube(const float* m, const Vector3d& centre, double reach, Vector3d& lo,
                               Vector3d& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        double image[4];
        transformPoint(m, centre.x + ((corner & 1) ? reach : -reach),
                       centre.y + ((corner & 2) ? reach : -reach), centre.z + ((corner & 4) ? reach : -reach),
                       image);
        if (!(image[3] > 0.0)) {
            return false;
        }
        const Vector3d p(image[0] / image[3], image[1] / image[3], image[2] / image[3]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return false;
        }
        lo = Vector3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return true;
}
