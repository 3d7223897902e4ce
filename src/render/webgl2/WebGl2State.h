#pragma once
// The state that the WebGL2 backend keeps for GL: what the fixed-function pipeline would hold
// and the shader program reads as uniforms, with what was last sent to the program.

#include "render/MatrixStacks.h"
#include "render/Renderer.h"
#include "render/webgl2/Matrices.h"
#include "render/webgl2/Shading.h"

#include <GLES3/gl3.h>

#include <array>
#include <vector>

namespace webgl2 {

/// One light's parameters as GL keeps them, positions and directions in eye coordinates.
struct LightState {
    std::array<float, 4> ambient{0, 0, 0, 1};
    std::array<float, 4> diffuse{0, 0, 0, 1};
    std::array<float, 4> specular{0, 0, 0, 1};
    std::array<float, 4> position{0, 0, 1, 0};
    std::array<float, 3> spotDirection{0, 0, -1};
    float spotExponent = 0.0f;
    float spotCutoff = 180.0f;
    float constant = 1.0f;
    float linear = 0.0f;
    float quadratic = 0.0f;
};

/// The material of both faces.
struct MaterialState {
    std::array<float, 4> ambient{0.2f, 0.2f, 0.2f, 1};
    std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1};
    std::array<float, 4> specular{0, 0, 0, 1};
    std::array<float, 4> emission{0, 0, 0, 1};
    float shininess = 0.0f;
};

/// The current vertex attributes (glColor, glNormal, glTexCoord).
struct CurrentAttributes {
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 3> normal{0, 0, 1};
    std::array<float, 2> texCoord{0, 0};
};

/// What saveState keeps until restoreState.
struct SavedState {
    unsigned capabilities = 0;
    CurrentAttributes current;
    std::array<BlendFactor, 2> blend{};
    std::array<bool, 4> colorMask{};
    std::array<float, 4> clearColor{};
    MatrixStack matrixMode = MatrixStack::ModelView;
};

/// A mesh on the GPU: its vertex array, its buffers and its triangles.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    bool hasNormals = false;
    bool hasTexCoords = false;
    CurrentAttributes last; ///< the normal and texture coordinates its last vertex leaves current
};

/// Floats a vertex of the immediate geometry takes: position, normal, texture coordinates, colour.
constexpr int IMMEDIATE_FLOATS = 12;

/// Everything the backend keeps.
struct State {
    Shading shading;
    MatrixStacks stacks;
    std::array<int, 4> viewport{0, 0, 0, 0};
    std::array<LightState, MAX_LIGHTS> lights;
    MaterialState material;
    std::array<float, 4> sceneAmbient{0.2f, 0.2f, 0.2f, 1};
    CurrentAttributes current;
    unsigned capabilities = 0; ///< bit n set: Capability n enabled
    TextureMode textureMode = TextureMode::Modulate;
    std::array<BlendFactor, 2> blend{BlendFactor::One, BlendFactor::Zero};
    std::array<bool, 4> colorMask{true, true, true, true};
    std::array<float, 4> clearColor{0, 0, 0, 0};
    std::vector<SavedState> saved;
    RendererLimits limits;
    unsigned pendingError = 0;

    // The immediate geometry between begin and end, and the buffers it is drawn from.
    MeshPrimitive primitive = MeshPrimitive::Triangles;
    bool inPrimitive = false;
    std::vector<float> immediate;
    std::vector<float> triangles;
    GLuint streamArray = 0;
    GLuint streamBuffer = 0;

    std::vector<GpuMesh> meshes; ///< MeshId n is meshes[n - 1]

    // What the program was last given, so that unchanged uniforms are not sent again.
    Matrix4f sentModelView{};
    Matrix4f sentProjection{};
    Matrix4f sentTexture{};
    std::array<int, 4> sentSwitches{-1, -1, -1, -1};
    bool lightsChanged = true;
    bool materialChanged = true;
    bool matricesSent = false;
};

/// The one state of the backend.
State& state();

/// Whether a capability is on.
inline bool enabled(Capability c) { return (state().capabilities >> static_cast<unsigned>(c) & 1u) != 0; }

/// Sends the program whatever of the state changed since the last draw; call before each draw.
void prepareDraw();

/// Triangle-list indices of a run of count vertices (first the first) drawn as primitive, in GL's
/// order and winding: strips alternate, fans turn about their first vertex, quads are cut along
/// the diagonal from their second vertex to their fourth, as Mesa cuts them.
void appendTriangles(MeshPrimitive primitive, std::uint32_t first, std::uint32_t count,
                     std::vector<std::uint32_t>& out);

// The entries of the drawing half (WebGl2Draw.cpp), filled into the Renderer there.
void fillDrawEntries(Renderer& r);
/// Creates the stream buffer of the immediate geometry.
void startDrawing();

} // namespace webgl2
