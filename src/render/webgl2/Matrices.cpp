#include "render/webgl2/Matrices.h"

#include <cmath>

namespace {
constexpr double PI_D = 3.14159265358979323846;

// Element (row, col) of a column-major matrix.
float& at(Matrix4f& m, int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
float at(const Matrix4f& m, int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }

// GLU's normalisation of a float vector.
void normalise(float* v) {
    const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r == 0.0f) {
        return;
    }
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
}

void cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The rotations about one axis, which Mesa writes out without the general formula.
bool axisRotation(float x, float y, float z, float s, float c, Matrix4f& m) {
    if (x == 0.0f && y == 0.0f) {
        const float sz = z < 0.0f ? -s : s;
        at(m, 0, 0) = c;
        at(m, 1, 1) = c;
        at(m, 0, 1) = -sz;
        at(m, 1, 0) = sz;
        return z != 0.0f;
    }
    if (x == 0.0f && z == 0.0f) {
        const float sy = y < 0.0f ? -s : s;
        at(m, 0, 0) = c;
        at(m, 2, 2) = c;
        at(m, 0, 2) = sy;
        at(m, 2, 0) = -sy;
        return true;
    }
    if (y == 0.0f && z == 0.0f) {
        const float sx = x < 0.0f ? -s : s;
        at(m, 1, 1) = c;
        at(m, 2, 2) = c;
        at(m, 1, 2) = -sx;
        at(m, 2, 1) = sx;
        return true;
    }
    return false;
}
} // namespace

Matrix4f identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix4f multiplied(const Matrix4f& a, const Matrix4f& b) {
    Matrix4f p{};
    for (int i = 0; i < 4; ++i) {
        const float ai0 = at(a, i, 0), ai1 = at(a, i, 1), ai2 = at(a, i, 2), ai3 = at(a, i, 3);
        for (int j = 0; j < 4; ++j) {
            at(p, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j) + ai3 * at(b, 3, j);
        }
    }
    return p;
}

void transformPoint(const Matrix4f& m, const float* in, float* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = at(m, i, 0) * in[0] + at(m, i, 1) * in[1] + at(m, i, 2) * in[2] + at(m, i, 3) * in[3];
    }
}

bool MatrixStackF::pop() {
    if (entries.size() <= 1) {
        return false;
    }
    entries.pop_back();
    return true;
}

Matrix4f translationMatrix(float x, float y, float z) {
    Matrix4f m = identityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix4f scaleMatrix(float x, float y, float z) {
    Matrix4f m = identityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Matrix4f rotationMatrix(float angle, float x, float y, float z) {
    const float s = static_cast<float>(std::sin(angle * PI_D / 180.0));
    const float c = static_cast<float>(std::cos(angle * PI_D / 180.0));
    Matrix4f m = identityMatrix();
    if (axisRotation(x, y, z, s, c, m)) {
        return m;
    }
    const float mag = std::sqrt(x * x + y * y + z * z);
    if (mag <= 1.0e-4f) {
        return identityMatrix();
    }
    x /= mag;
    y /= mag;
    z /= mag;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s, oneC = 1.0f - c;
    at(m, 0, 0) = (oneC * xx) + c;
    at(m, 0, 1) = (oneC * xy) - zs;
    at(m, 0, 2) = (oneC * zx) + ys;
    at(m, 1, 0) = (oneC * xy) + zs;
    at(m, 1, 1) = (oneC * yy) + c;
    at(m, 1, 2) = (oneC * yz) - xs;
    at(m, 2, 0) = (oneC * zx) - ys;
    at(m, 2, 1) = (oneC * yz) + xs;
    at(m, 2, 2) = (oneC * zz) + c;
    return m;
}

Matrix4f perspectiveMatrix(double fovy, double aspect, double zNear, double zFar) {
    const double radians = fovy / 2 * PI_D / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) {
        return identityMatrix();
    }
    const double cotangent = std::cos(radians) / sine;
    Matrix4f m{};
    m[0] = static_cast<float>(cotangent / aspect);
    m[5] = static_cast<float>(cotangent);
    m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    m[11] = -1.0f;
    m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
    return m;
}

Matrix4f orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    const float l = static_cast<float>(left), r = static_cast<float>(right);
    const float b = static_cast<float>(bottom), t = static_cast<float>(top);
    const float n = static_cast<float>(zNear), f = static_cast<float>(zFar);
    Matrix4f m = identityMatrix();
    at(m, 0, 0) = 2.0f / (r - l);
    at(m, 0, 3) = -(r + l) / (r - l);
    at(m, 1, 1) = 2.0f / (t - b);
    at(m, 1, 3) = -(t + b) / (t - b);
    at(m, 2, 2) = -2.0f / (f - n);
    at(m, 2, 3) = -(f + n) / (f - n);
    return m;
}

Matrix4f lookAtMatrix(const double* eye, const double* centre, const double* up) {
    float forward[3], side[3], upward[3];
    for (int k = 0; k < 3; ++k) {
        forward[k] = static_cast<float>(centre[k] - eye[k]);
        upward[k] = static_cast<float>(up[k]);
    }
    normalise(forward);
    cross(forward, upward, side);
    normalise(side);
    cross(side, forward, upward);
    Matrix4f m = identityMatrix();
    for (int k = 0; k < 3; ++k) {
        at(m, 0, k) = side[k];
        at(m, 1, k) = upward[k];
        at(m, 2, k) = -forward[k];
    }
    return multiplied(m, translationMatrix(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                                           static_cast<float>(-eye[2])));
}

std::array<float, 9> normalMatrix(const Matrix4f& m) {
    const double a = at(m, 0, 0), b = at(m, 0, 1), c = at(m, 0, 2);
    const double d = at(m, 1, 0), e = at(m, 1, 1), f = at(m, 1, 2);
    const double g = at(m, 2, 0), h = at(m, 2, 1), i = at(m, 2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0.0) {
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    // The inverse's transpose: the cofactors over the determinant, column-major.
    const double cof[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                           -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
    std::array<float, 9> n{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            n[static_cast<std::size_t>(col * 3 + row)] = static_cast<float>(cof[row * 3 + col] / det);
        }
    }
    return n;
}
