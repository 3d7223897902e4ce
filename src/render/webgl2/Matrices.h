#pragma once
// What the WebGL2 backend computes from the matrices that render/MatrixStacks keeps: points
// taken through a matrix, and the normal matrix the shader program turns normals with.

#include <array>

/// A 4 by 4 matrix, column-major as GL keeps it.
using Matrix4f = std::array<float, 16>;

/// The identity matrix.
Matrix4f identityMatrix();

/// m times the point in (x, y, z, w), into out (4 floats), summed in GL's order.
void transformPoint(const Matrix4f& m, const float* in, float* out);

/// The matrix that turns object normals into eye normals: the transpose of the inverse of the
/// upper 3 by 3 of m, column-major in 9 floats (identity when m is singular).
std::array<float, 9> normalMatrix(const Matrix4f& m);
