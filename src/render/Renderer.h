#pragma once
// The one door to the graphics library: a small interface shaped like OpenGL 1.1 that every
// drawing unit speaks to in place of GL. A backend fills one Renderer, a struct of plain function
// pointers (no virtual calls); useRenderer makes it the current one and renderer() hands it out.
// The fixed-function backend (render/fixed/) answers each entry with the GL call named in its
// comment; another backend (a shader-based one, a recorder for the tests) emulates what that
// call does. GL's state rules hold across the door: whatever is set (a material, a light, a
// capability, the colour, the bound texture) stays set until it is set again, and the frames rely
// on that.
//
// Every entry a backend leaves as it is does nothing (and answers 0, false or an empty result),
// so a backend that only records or only measures fills in what it needs.

#include "render/Mesh.h"

#include <cstdint>

/// A mesh uploaded once with createMesh, drawn with drawMesh, freed with releaseMesh; 0 is none.
using MeshId = std::uint32_t;
/// A texture made with createTexture and freed with releaseTexture; 0 is none.
using TextureId = std::uint32_t;

/// The matrix stack that the matrix entries work on (glMatrixMode).
enum class MatrixStack { ModelView, Projection, Texture };

/// A switch of the pipeline (glEnable / glDisable). Light0 + n is light n (GL_LIGHT0 + n).
enum class Capability {
    Lighting, ///< GL_LIGHTING
    Light0,   ///< GL_LIGHT0; Light0 + n for n up to 7 (lightCapability)
    Light1,
    Light2,
    Light3,
    Light4,
    Light5,
    Light6,
    Light7,
    DepthTest,   ///< GL_DEPTH_TEST
    StencilTest, ///< GL_STENCIL_TEST
    Blend,       ///< GL_BLEND
    CullFace,    ///< GL_CULL_FACE (back faces culled, counter-clockwise front: GL's defaults, never changed)
    ScissorTest, ///< GL_SCISSOR_TEST
    Texture2D,   ///< GL_TEXTURE_2D
    Normalize,   ///< GL_NORMALIZE: normals renormalised after the model-view
};

/// Light n's capability (Light0 + n), n from 0 to 7.
constexpr Capability lightCapability(int n) {
    return static_cast<Capability>(static_cast<int>(Capability::Light0) + n);
}

/// A comparison of the depth and stencil tests (GL_NEVER ... GL_ALWAYS).
enum class Compare { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

/// What the stencil test does to a stencil value (GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR,
/// GL_INVERT).
enum class StencilAction { Keep, Zero, Replace, Increment, Decrement, Invert };

/// A factor of the blend function (GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha };

/// A colour of a light or a material, or a light's position or direction (glLightfv, glMaterialfv).
enum class LightParameter {
    Ambient,           ///< GL_AMBIENT: 4 floats
    Diffuse,           ///< GL_DIFFUSE: 4 floats
    Specular,          ///< GL_SPECULAR: 4 floats
    Position,          ///< GL_POSITION: 4 floats, taken through the model-view current at the call
    SpotDirection,     ///< GL_SPOT_DIRECTION: 3 floats, taken through the model-view current at the call
    AmbientAndDiffuse, ///< GL_AMBIENT_AND_DIFFUSE: 4 floats, materials only
    Emission,          ///< GL_EMISSION: 4 floats, materials only
};

/// A number of a light or a material (glLightf, glMaterialf).
enum class LightScalar {
    SpotExponent,         ///< GL_SPOT_EXPONENT
    SpotCutoff,           ///< GL_SPOT_CUTOFF, degrees
    ConstantAttenuation,  ///< GL_CONSTANT_ATTENUATION
    LinearAttenuation,    ///< GL_LINEAR_ATTENUATION
    QuadraticAttenuation, ///< GL_QUADRATIC_ATTENUATION
    Shininess,            ///< GL_SHININESS, materials only
};

/// How a texture's colour meets the fragment's (glTexEnvi GL_TEXTURE_ENV_MODE).
enum class TextureMode { Modulate, Decal, Replace };

/// Bits of clear.
enum ClearBits : unsigned {
    CLEAR_COLOR = 1u,   ///< GL_COLOR_BUFFER_BIT, to the clear colour
    CLEAR_DEPTH = 2u,   ///< GL_DEPTH_BUFFER_BIT, to 1
    CLEAR_STENCIL = 4u, ///< GL_STENCIL_BUFFER_BIT, to 0
};

/// What readPixels reads: 3 bytes (red, green, blue) or 4 (and alpha) of the colour buffer a
/// pixel, or one byte of the stencil buffer.
enum class PixelFormat { Rgb, Rgba, Stencil };

/// The bitmap fonts of the text entries: freeglut's glyph tables, drawn pixel for pixel.
enum class RenderFont {
    Fixed9By15,   ///< GLUT_BITMAP_9_BY_15
    Helvetica10,  ///< GLUT_BITMAP_HELVETICA_10
    Helvetica12,  ///< GLUT_BITMAP_HELVETICA_12
    Helvetica18,  ///< GLUT_BITMAP_HELVETICA_18
    TimesRoman24, ///< GLUT_BITMAP_TIMES_ROMAN_24
};

/// What the context can do, asked of it once (limits).
struct RendererLimits {
    int depthBits = 0;         ///< GL_DEPTH_BITS of the drawn window's depth buffer
    int stencilBits = 0;       ///< GL_STENCIL_BITS
    int maxViewportWidth = 0;  ///< GL_MAX_VIEWPORT_DIMS[0], pixels: the widest window it draws
    int maxViewportHeight = 0; ///< GL_MAX_VIEWPORT_DIMS[1], pixels
    int maxTextureSize = 0;    ///< GL_MAX_TEXTURE_SIZE, texels a side
};

/// The entries of a backend. Angles are in degrees, lengths in the units of the current matrices,
/// window positions in pixels from the bottom left unless the entry says otherwise.
struct Renderer {
    // --- Matrices: three stacks as GL keeps them, each matrix column-major in floats. ---
    /// glMatrixMode: the stack the matrix entries below work on until the next call.
    void (*matrixMode)(MatrixStack stack) = [](MatrixStack) {};
    /// glLoadIdentity.
    void (*loadIdentity)() = [] {};
    /// glPushMatrix: a copy of the current matrix on top of its stack.
    void (*pushMatrix)() = [] {};
    /// glPopMatrix.
    void (*popMatrix)() = [] {};
    /// glMultMatrixf: the current matrix times m (16 floats, column-major).
    void (*multMatrix)(const float* m) = [](const float*) {};
    /// glTranslatef: the current matrix times a translation (a double argument is made a float first,
    /// as glTranslated does).
    void (*translate)(float x, float y, float z) = [](float, float, float) {};
    /// glRotatef: the current matrix times a turn of angle degrees about the axis (x, y, z).
    void (*rotate)(float angle, float x, float y, float z) = [](float, float, float, float) {};
    /// glScalef.
    void (*scale)(float x, float y, float z) = [](float, float, float) {};
    /// gluLookAt (GLU 9's float arithmetic): the current matrix times the view from eye towards
    /// centre with up roughly up.
    void (*lookAt)(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                   double upX, double upY, double upZ) = [](double, double, double, double, double, double,
                                                            double, double, double) {};
    /// gluPerspective: the current matrix times a symmetric perspective of fovy degrees
    /// vertically, aspect width to height, between the clipping distances zNear and zFar.
    void (*perspective)(double fovy, double aspect, double zNear, double zFar) = [](double, double, double,
                                                                                    double) {};
    /// glOrtho: the current matrix times a parallel projection of the box given.
    void (*ortho)(double left, double right, double bottom, double top, double zNear,
                  double zFar) = [](double, double, double, double, double, double) {};
    /// glGetFloatv(GL_MODELVIEW_MATRIX / GL_PROJECTION_MATRIX / GL_TEXTURE_MATRIX): the top of
    /// that stack, 16 floats, equal to what GL holds. Answered without a round trip to the driver.
    void (*getMatrix)(MatrixStack stack, float* out) = [](MatrixStack, float* out) {
        for (int k = 0; k < 16; ++k) {
            out[k] = k % 5 == 0 ? 1.0f : 0.0f;
        }
    };
    /// glViewport.
    void (*viewport)(int x, int y, int width, int height) = [](int, int, int, int) {};
    /// glGetIntegerv(GL_VIEWPORT): x, y, width, height of the last viewport, without a round trip.
    void (*getViewport)(int* out) = [](int* out) { out[0] = out[1] = out[2] = out[3] = 0; };

    // --- Lights and materials, kept until set again. ---
    /// glLightfv(GL_LIGHT0 + light, parameter, values): 4 floats (3 for SpotDirection). A position
    /// or direction is taken through the model-view matrix current at the call.
    void (*light)(int light, LightParameter parameter, const float* values) = [](int, LightParameter,
                                                                                 const float*) {};
    /// glLightf(GL_LIGHT0 + light, parameter, value).
    void (*lightScalar)(int light, LightScalar parameter, float value) = [](int, LightScalar, float) {};
    /// glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba): the scene's ambient light.
    void (*lightModelAmbient)(const float* rgba) = [](const float*) {};
    /// glMaterialfv(GL_FRONT_AND_BACK, parameter, values): 4 floats, on both faces.
    void (*material)(LightParameter parameter, const float* values) = [](LightParameter, const float*) {};
    /// glMaterialf(GL_FRONT_AND_BACK, parameter, value): Shininess, on both faces.
    void (*materialScalar)(LightScalar parameter, float value) = [](LightScalar, float) {};

    // --- Colour and immediate geometry. ---
    /// glColor4f: the current colour (red, green, blue, alpha from 0 to 1); unlit geometry,
    /// rect and text are drawn in it.
    void (*color)(float red, float green, float blue, float alpha) = [](float, float, float, float) {};
    /// glBegin: starts a primitive sent a vertex at a time (vertex, normal, texCoord) until end.
    void (*begin)(MeshPrimitive primitive) = [](MeshPrimitive) {};
    /// glEnd.
    void (*end)() = [] {};
    /// glVertex3f: a vertex with the current normal and texture coordinates.
    void (*vertex)(float x, float y, float z) = [](float, float, float) {};
    /// glNormal3f: the current normal.
    void (*normal)(float x, float y, float z) = [](float, float, float) {};
    /// glTexCoord2f: the current texture coordinates.
    void (*texCoord)(float s, float t) = [](float, float) {};
    /// glRecti: the rectangle from corner (x1, y1) to corner (x2, y2) at z = 0 under the current
    /// matrices, in the current colour.
    void (*rect)(int x1, int y1, int x2, int y2) = [](int, int, int, int) {};

    // --- Meshes: uploaded once, drawn many times with exactly the vertices, normals, texture
    // coordinates and order of the Mesh, as glBegin and glEnd around each run would send them. ---
    /// Uploads a mesh (the fixed backend compiles it into a display list); 0 when it cannot.
    MeshId (*createMesh)(const Mesh& mesh) = [](const Mesh&) -> MeshId { return 0; };
    /// Draws a mesh under the current matrices, material, colour and texture (glCallList).
    void (*drawMesh)(MeshId mesh) = [](MeshId) {};
    /// Frees a mesh (glDeleteLists); 0 does nothing.
    void (*releaseMesh)(MeshId mesh) = [](MeshId) {};

    // --- Textures: 2-D, RGB, one level. ---
    /// glGenTextures and glBindTexture: a new texture, bound.
    TextureId (*createTexture)() = []() -> TextureId { return 0; };
    /// glBindTexture(GL_TEXTURE_2D, texture): the texture that Texture2D draws with; 0 unbinds.
    void (*bindTexture)(TextureId texture) = [](TextureId) {};
    /// The bound texture's sampling (glTexParameter): linear or nearest filtering both ways, and
    /// repeated or clamped coordinates.
    void (*textureSampling)(bool linear, bool repeat) = [](bool, bool) {};
    /// glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb) on the
    /// bound texture, rows bottom first and packed tight (unpack alignment 1); rgb may be null
    /// for a texture filled later by textureRows.
    void (*textureImage)(int width, int height, const unsigned char* rgb) = [](int, int,
                                                                               const unsigned char*) {};
    /// glTexSubImage2D: rows first to first + count - 1 of the bound texture, each width texels wide,
    /// packed tight.
    void (*textureRows)(int first, int width, int count,
                        const unsigned char* rgb) = [](int, int, int, const unsigned char*) {};
    /// Whether an RGB texture of width x height texels can be made (GL_PROXY_TEXTURE_2D).
    bool (*textureFits)(int width, int height) = [](int, int) { return false; };
    /// glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode).
    void (*textureMode)(TextureMode mode) = [](TextureMode) {};
    /// glDeleteTextures.
    void (*releaseTexture)(TextureId texture) = [](TextureId) {};

    // --- Pipeline state. ---
    /// glEnable.
    void (*enable)(Capability capability) = [](Capability) {};
    /// glDisable.
    void (*disable)(Capability capability) = [](Capability) {};
    /// glDepthFunc.
    void (*depthFunc)(Compare compare) = [](Compare) {};
    /// glDepthMask: whether drawing writes depth.
    void (*depthMask)(bool write) = [](bool) {};
    /// glStencilFunc(compare, reference, mask).
    void (*stencilFunc)(Compare compare, int reference, unsigned mask) = [](Compare, int, unsigned) {};
    /// glStencilOp(stencil fails, depth fails, both pass).
    void (*stencilOp)(StencilAction stencilFails, StencilAction depthFails,
                      StencilAction passes) = [](StencilAction, StencilAction, StencilAction) {};
    /// glBlendFunc(source, destination).
    void (*blendFunc)(BlendFactor source, BlendFactor destination) = [](BlendFactor, BlendFactor) {};
    /// glColorMask: which colour channels drawing writes.
    void (*colorMask)(bool red, bool green, bool blue, bool alpha) = [](bool, bool, bool, bool) {};
    /// glScissor: the window rectangle that ScissorTest keeps.
    void (*scissor)(int x, int y, int width, int height) = [](int, int, int, int) {};
    /// glClearColor.
    void (*clearColor)(float red, float green, float blue, float alpha) = [](float, float, float, float) {};
    /// glShadeModel(GL_SMOOTH) when smooth, else GL_FLAT.
    void (*shadeModel)(bool smooth) = [](bool) {};
    /// glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST).
    void (*nicestPerspective)() = [] {};
    /// glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT) and
    /// glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT): every capability, the current colour,
    /// normal and raster position, the blend function, the colour mask, the clear colour and the
    /// matrix mode, until restoreState. Matrices are not saved.
    void (*saveState)() = [] {};
    /// glPopClientAttrib and glPopAttrib: back to what the last saveState kept.
    void (*restoreState)() = [] {};

    // --- Buffers. ---
    /// glClear of the buffers in bits (ClearBits), within the scissor when ScissorTest is on.
    void (*clear)(unsigned bits) = [](unsigned) {};
    /// glReadBuffer(GL_BACK) and glReadPixels of the rectangle into out: rows bottom first, packed
    /// tight (pack alignment 1, put back after), in the bytes a pixel that format says.
    void (*readPixels)(int x, int y, int width, int height, PixelFormat format,
                       unsigned char* out) = [](int, int, int, int, PixelFormat, unsigned char*) {};
    /// glFinish: returns once everything sent is drawn.
    void (*finish)() = [] {};

    // --- Text: freeglut's bitmap glyphs. ---
    /// glRasterPos2i(x, y) under the current matrices (the raster colour is the current colour),
    /// then each character's glyph as glutBitmapString sends it (glBitmap with freeglut's
    /// pixel-store state, the raster position moving on by each glyph's advance).
    void (*drawText)(RenderFont font, int x, int y, const char* text) = [](RenderFont, int, int,
                                                                           const char*) {};
    /// glutBitmapLength: the text's width in pixels, the sum of its glyphs' advances.
    int (*textWidth)(RenderFont font, const char* text) = [](RenderFont, const char*) { return 0; };

    // --- The context. ---
    /// What the context can do, asked of the driver once and kept.
    RendererLimits (*limits)() = []() { return RendererLimits(); };
    /// glGetError: the next pending error's GL code (GL_INVALID_ENUM 0x500 and so on), 0 when none.
    unsigned (*nextError)() = []() -> unsigned { return 0; };
};

/// Makes backend the current renderer; it must live as long as it is used.
void useRenderer(const Renderer& backend);

/// The renderer in use (useRenderer); one that does nothing until then.
extern const Renderer* currentRenderer;

/// The current renderer: one that does nothing until useRenderer.
inline const Renderer& renderer() { return *currentRenderer; }
