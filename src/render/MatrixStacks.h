#pragma once
// The three matrix stacks of a GL context kept on the CPU, with GL's own float arithmetic (and
// GLU's for the view and the perspective), so that the matrices a backend hands back equal the
// ones the driver holds, bit for bit, with no round trip to ask it. A turn takes its sine and
// cosine from the C library: where that is the driver's own (Mesa on Linux) a turned matrix is the
// driver's to the bit too; under another (Windows') it may differ in the last bit. No GL.

#include "render/Renderer.h"

#include <array>
#include <vector>

class MatrixStacks {
public:
    using Matrix = std::array<float, 16>;

    /// Deepest the model-view and the projection stack go, and the texture stack, as the driver
    /// allows (a push beyond does nothing there either).
    static constexpr std::size_t MAX_DEPTH = 32;
    static constexpr std::size_t MAX_TEXTURE_DEPTH = 10;

    /// Every stack holds one identity matrix; the model-view is current.
    MatrixStacks();

    /// The stack the operations below work on.
    void select(MatrixStack stack) { current = stack; }
    MatrixStack selected() const { return current; }

    void loadIdentity();
    /// The current matrix replaced by m (column-major), as glLoadMatrixf.
    void load(const float* m);
    /// False, changing nothing, when the stack is full (GL_STACK_OVERFLOW).
    bool push();
    /// False, changing nothing, when the stack holds one matrix (GL_STACK_UNDERFLOW).
    bool pop();
    /// The current matrix times m (column-major).
    void multiply(const float* m);
    void translate(float x, float y, float z);
    void rotate(float angle, float x, float y, float z);
    void scale(float x, float y, float z);
    void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                double upX, double upY, double upZ);
    void perspective(double fovy, double aspect, double zNear, double zFar);
    void ortho(double left, double right, double bottom, double top, double zNear, double zFar);

    /// The top of a stack.
    const Matrix& top(MatrixStack stack) const { return stacks[index(stack)].back(); }

private:
    static std::size_t index(MatrixStack stack) { return static_cast<std::size_t>(stack); }
    Matrix& top() { return stacks[index(current)].back(); }

    MatrixStack current = MatrixStack::ModelView;
    std::vector<Matrix> stacks[3];
};
