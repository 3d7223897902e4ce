/*
 * Applies GL-style transformations to the top matrix of whichever stack was last selected; that
 * selection persists between calls, so callers must select before they transform. Rotations, views
 * and projections build a 16-float matrix and multiply it onto the right of the current one, so
 * the transformation issued last acts on a vertex first. Translation and scaling get the same kind
 * of product by editing the top in place. The constructor and the lower limit in pop keep every
 * stack non-empty, which top() relies on when it takes the last element.
 */
#include "render/MatrixStacks.h"

#include <cmath>

// Every step below is done in float, in the order the driver does it: a product or a sum taken in
// another order, or in double, would differ in the last bits from the matrices GL draws with.

namespace {
constexpr MatrixStacks::Matrix IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// a times b, both column-major, into a.
void multiplyInto(MatrixStacks::Matrix& a, const float* b) {
    // The copy is needed because a is overwritten while its old rows are still being read. b has
    // no such copy, so it must not point into a.
    const MatrixStacks::Matrix left = a;
    for (int row = 0; row < 4; ++row) {
        const float a0 = left[static_cast<std::size_t>(row)];
        const float a1 = left[static_cast<std::size_t>(4 + row)];
        const float a2 = left[static_cast<std::size_t>(8 + row)];
        const float a3 = left[static_cast<std::size_t>(12 + row)];
        for (int col = 0; col < 4; ++col) {
            const float* column = b + 4 * col;
            // Element (row, col) lies at 4 * col + row: row 1 of column 3 is element 13, the y
            // translation.
            a[static_cast<std::size_t>(4 * col + row)] =
                a0 * column[0] + a1 * column[1] + a2 * column[2] + a3 * column[3];
        }
    }
}

/// v scaled to unit length as GLU does it: the length's square root in double, the rest in float.
void normalizeFloat(float v[3]) {
    const float r =
        static_cast<float>(std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    // A zero vector stays zero instead of being divided by zero.
    if (r == 0.0f) {
        return;
    }
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
}

// out must be a different array from a and b, since out[0] is written before a[0] and b[0] are
// read.
void crossFloat(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

/// The rotation matrix of angle degrees about (x, y, z); false when the axis is too short to
/// turn about (the matrix is then left as it is).
bool rotation(float angle, float x, float y, float z, float m[16]) {
    // The angle in radians is formed in double and its sine and cosine taken in float.
    constexpr double PI = 3.14159265358979323846;
    const float s = std::sin(static_cast<float>(angle * PI / 180.0));
    const float c = std::cos(static_cast<float>(angle * PI / 180.0));
    // The branches below write only the upper 3x3 part or four elements of it; the rest must
    // already be the identity's.
    for (int k = 0; k < 16; ++k) {
        m[k] = IDENTITY[static_cast<std::size_t>(k)];
    }
    // A turn about one axis is written out directly.
    const auto axis = [&](int a, int b, bool negative) {
        m[5 * a] = c;
        m[5 * b] = c;
        m[4 * b + a] = negative ? s : -s;
        m[4 * a + b] = negative ? -s : s;
    };
    // For an axis along a coordinate direction only the sign counts, not the length: (0, 0, 5)
    // turns exactly as (0, 0, 1) does, and (0, 0, -1) swaps the signs of the two sines.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        axis(0, 1, z < 0.0f);
        return true;
    }
    if (x == 0.0f && y != 0.0f && z == 0.0f) {
        axis(2, 0, y < 0.0f);
        return true;
    }
    if (x != 0.0f && y == 0.0f && z == 0.0f) {
        axis(1, 2, x < 0.0f);
        return true;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    // The zero axis ends here, as do very short slanted ones; a short axis along x, y or z has
    // already been handled above.
    if (length <= 1.0e-4f) {
        return false;
    }
    x /= length;
    y /= length;
    z /= length;
    const float oneMinusC = 1.0f - c;
    m[0] = (oneMinusC * (x * x)) + c;
    m[4] = (oneMinusC * (x * y)) - z * s;
    m[8] = (oneMinusC * (z * x)) + y * s;
    m[1] = (oneMinusC * (x * y)) + z * s;
    m[5] = (oneMinusC * (y * y)) + c;
    m[9] = (oneMinusC * (y * z)) - x * s;
    m[2] = (oneMinusC * (z * x)) - y * s;
    m[6] = (oneMinusC * (y * z)) + x * s;
    m[10] = (oneMinusC * (z * z)) + c;
    return true;
}
} // namespace

MatrixStacks::MatrixStacks() {
    for (auto& stack : stacks) {
        stack.assign(1, IDENTITY);
    }
}

void MatrixStacks::loadIdentity() { top() = IDENTITY; }

void MatrixStacks::load(const float* m) {
    for (std::size_t k = 0; k < 16; ++k) {
        top()[k] = m[k];
    }
}

bool MatrixStacks::push() {
    std::vector<Matrix>& stack = stacks[index(current)];
    // The limit counts the matrix the stack starts with, so 31 pushes succeed on a fresh
    // model-view stack and 9 on the texture stack.
    if (stack.size() >= (current == MatrixStack::Texture ? MAX_TEXTURE_DEPTH : MAX_DEPTH)) {
        return false;
    }
    stack.push_back(stack.back());
    return true;
}

bool MatrixStacks::pop() {
    std::vector<Matrix>& stack = stacks[index(current)];
    // The last matrix is never removed, so the stack's back() stays valid.
    if (stack.size() <= 1) {
        return false;
    }
    stack.pop_back();
    return true;
}

void MatrixStacks::multiply(const float* m) { multiplyInto(top(), m); }

// The product with a translation matrix changes only the last column. Each line reads the first
// three columns and its own element, so no copy is needed. After scale(2, 2, 2) on the identity,
// translate(1, 0, 0) sets m[12] to 2 * 1 + 0 = 2.
void MatrixStacks::translate(float x, float y, float z) {
    Matrix& m = top();
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

void MatrixStacks::rotate(float angle, float x, float y, float z) {
    float m[16];
    if (rotation(angle, x, y, z, m)) {
        multiply(m);
    }
}

// Multiplies the first three columns by x, y and z; the fourth is untouched, so an earlier
// translation is not scaled.
void MatrixStacks::scale(float x, float y, float z) {
    Matrix& m = top();
    for (int row = 0; row < 4; ++row) {
        m[static_cast<std::size_t>(row)] *= x;
        m[static_cast<std::size_t>(4 + row)] *= y;
        m[static_cast<std::size_t>(8 + row)] *= z;
    }
}

void MatrixStacks::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                          double centreZ, double upX, double upY, double upZ) {
    float forward[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                        static_cast<float>(centreZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    normalizeFloat(forward);
    float side[3];
    crossFloat(forward, up, side);
    normalizeFloat(side);
    // up is rebuilt perpendicular to the other two, so the caller's up need only be roughly right.
    // If it is parallel to the view, side and up both become zero and the matrix flattens
    // everything onto the depth axis.
    crossFloat(side, forward, up);
    float m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                   side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    multiply(m);
    // The translation comes after the turn in the product, so it reaches a vertex first and moves
    // the eye to the origin. With the eye at (0, 0, 5) looking at the origin, y up, the turn is
    // the identity and the translation is (0, 0, -5).
    translate(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void MatrixStacks::perspective(double fovy, double aspect, double zNear, double zFar) {
    constexpr double PI = 3.14159265358979323846;
    const double radians = fovy / 2 * PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // These three are divisors below; when one is zero the current matrix is left unchanged.
    if (deltaZ == 0 || sine == 0 || aspect == 0) {
        return;
    }
    const double cotangent = std::cos(radians) / sine;
    // Formed in double, then handed over as floats.
    const double m[16] = {
        cotangent / aspect,         0, 0, 0, 0, cotangent, 0, 0, 0, 0, -(zFar + zNear) / deltaZ, -1, 0, 0,
        -2 * zNear * zFar / deltaZ, 0};
    float f[16];
    for (int k = 0; k < 16; ++k) {
        f[k] = static_cast<float>(m[k]);
    }
    // With fovy 90, aspect 1, zNear 1 and zFar 3, f[10] is -2 and f[14] is -3: z = -1 gives -1 / 1
    // = -1 and z = -3 gives 3 / 3 = 1 after the division by w.
    multiply(f);
}

void MatrixStacks::ortho(double left, double right, double bottom, double top_, double zNear, double zFar) {
    // The bounds are narrowed before they are subtracted, so the differences are float differences
    // too.
    const float l = static_cast<float>(left);
    const float r = static_cast<float>(right);
    const float b = static_cast<float>(bottom);
    const float t = static_cast<float>(top_);
    const float n = static_cast<float>(zNear);
    const float f = static_cast<float>(zFar);
    const float m[16] = {2.0f / (r - l),
                         0,
                         0,
                         0,
                         0,
                         2.0f / (t - b),
                         0,
                         0,
                         0,
                         0,
                         -2.0f / (f - n),
                         0,
                         -(r + l) / (r - l),
                         -(t + b) / (t - b),
                         -(f + n) / (f - n),
                         1};
    // With left 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x = 0 lands on -1 and x = 800
    // on 1.
    multiply(m);
}
