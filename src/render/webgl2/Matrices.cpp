/*
 * Gives the matrix arithmetic on column-major 4 by 4 floats: the identity, a point times a matrix,
 * and the matrix that carries normals.
 */
#include "render/webgl2/Matrices.h"

namespace {
// Element (row, col) of a column-major matrix.
float at(const Matrix4f& m, int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
} // namespace

Matrix4f identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Reads and writes four components. The arrays must not overlap, as out[0] is written before in[0]
// is read for the next row.
void transformPoint(const Matrix4f& m, const float* in, float* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = at(m, i, 0) * in[0] + at(m, i, 1) * in[1] + at(m, i, 2) * in[2] + at(m, i, 3) * in[3];
    }
}

// Uses the upper left 3 by 3 part only. Scaling x by 2 gives det 2 and a first element of 1 / 2 =
// 0.5; a matrix without an inverse gives the identity.
std::array<float, 9> normalMatrix(const Matrix4f& m) {
    const double a = at(m, 0, 0), b = at(m, 0, 1), c = at(m, 0, 2);
    const double d = at(m, 1, 0), e = at(m, 1, 1), f = at(m, 1, 2);
    const double g = at(m, 2, 0), h = at(m, 2, 1), i = at(m, 2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0.0) {
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    // The inverse's transpose: the cofactors over the determinant, column-major.
    const double cof[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,
                           -(b * i - c * h), a * i - c * g,    -(a * h - b * g),
                           b * f - c * e,    -(a * f - c * d), a * e - b * d};
    std::array<float, 9> n{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            n[static_cast<std::size_t>(col * 3 + row)] = static_cast<float>(cof[row * 3 + col] / det);
        }
    }
    return n;
}
