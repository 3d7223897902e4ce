#pragma once
// The three matrix stacks of the WebGL2 backend, kept on the CPU in floats with GL's own
// arithmetic (Mesa's order of operations), so that the vertices land where the fixed-function
// backend puts them and the matrices can be handed out without asking the GPU.

#include <array>
#include <vector>

/// A 4 by 4 matrix, column-major as GL keeps it.
using Matrix4f = std::array<float, 16>;

/// The identity matrix.
Matrix4f identityMatrix();

/// a times b, summed in GL's order.
Matrix4f multiplied(const Matrix4f& a, const Matrix4f& b);

/// m times the point (x, y, z, w): out[4].
void transformPoint(const Matrix4f& m, const float* in, float* out);

/// One stack: the current matrix on top, as glPushMatrix and glPopMatrix keep it.
struct MatrixStackF {
    std::vector<Matrix4f> entries{identityMatrix()};

    Matrix4f& top() { return entries.back(); }
    const Matrix4f& top() const { return entries.back(); }
    /// The top times m (glMultMatrixf).
    void multiply(const Matrix4f& m) { top() = multiplied(top(), m); }
    void push() { entries.push_back(top()); }
    /// Pops unless only the bottom matrix is left (GL's stack underflow leaves it as it is).
    bool pop();
};

/// glTranslatef's matrix.
Matrix4f translationMatrix(float x, float y, float z);
/// glScalef's matrix.
Matrix4f scaleMatrix(float x, float y, float z);
/// glRotatef's matrix: angle degrees about (x, y, z), as Mesa builds it.
Matrix4f rotationMatrix(float angle, float x, float y, float z);
/// gluPerspective's matrix, built in doubles and handed over in floats as glMultMatrixd does.
Matrix4f perspectiveMatrix(double fovy, double aspect, double zNear, double zFar);
/// glOrtho's matrix.
Matrix4f orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
/// gluLookAt's matrix: the turn of GLU's float arithmetic, then the move of the eye to the origin.
Matrix4f lookAtMatrix(const double* eye, const double* centre, const double* up);

/// The matrix that turns object normals into eye normals: the transpose of the inverse of the
/// upper 3 by 3 of m, column-major in 9 floats (identity when m is singular).
std::array<float, 9> normalMatrix(const Matrix4f& m);
