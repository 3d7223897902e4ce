#pragma once
// Points through a 4x4 matrix stored column-major, as OpenGL keeps its matrices.

/// The image of the point (x, y, z, 1) under the column-major matrix m, in homogeneous
/// coordinates: image[r] is row r of m times the point.
inline void transformPoint(const float* m, double x, double y, double z, double image[4]) {
    for (int r = 0; r < 4; ++r) {
        image[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
}
