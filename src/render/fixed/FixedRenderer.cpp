/*
 * Carries out the renderer's entries as OpenGL 1.x and GLU calls, and gathers them in one table
 * that fixedFunctionRenderer builds on first use. The matrix functions change a mirror in memory
 * together with the driver, so that getMatrix answers from memory; readFixedRendererState reloads
 * that mirror after GL calls made elsewhere. A mesh becomes a display list, or stays in memory
 * when no list can be had, and its number tells which. Textures, lights and pipeline state go to
 * the driver once small functions have turned enumerators into GL codes. Building the table needs
 * no context; running the entries does.
 */
#include "render/fixed/FixedRenderer.h"

#include "render/MatrixStacks.h"
#include "render/fixed/FixedText.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

// Windows' own gl.h stops at OpenGL 1.1; the driver has the edge clamp of 1.2 all the same.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// The matrices and the viewport as the driver holds them, kept beside it, so that asking for
// them costs no round trip.
struct Mirror {
    // The stack selected here has to match the driver's matrix mode, or the next matrix call would
    // change different stacks on the two sides.
    MatrixStacks matrices;
    // The matrix modes that saveState kept, for restoreState to give back.
    std::vector<MatrixStack> savedModes;
    // In the order of glViewport: x, y, width, height. The numbers mean nothing until
    // viewportKnown is true.
    int viewport[4] = {0, 0, 0, 0};
    bool viewportKnown = false;
};
// One mirror serves the whole process, so it can describe one context only. It is made on first
// use.
Mirror& mirror() {
    static Mirror kept;
    return kept;
}

// A value without a case of its own ends as GL_MODELVIEW. readFixedRendererState also uses this
// mapping backwards, to find the stack that belongs to the driver's mode.
GLenum matrixModeOf(MatrixStack stack) {
    switch (stack) {
    case MatrixStack::Projection: return GL_PROJECTION;
    case MatrixStack::Texture: return GL_TEXTURE;
    case MatrixStack::ModelView: break;
    }
    return GL_MODELVIEW;
}

GLenum capabilityOf(Capability capability) {
    switch (capability) {
    case Capability::Lighting: return GL_LIGHTING;
    case Capability::DepthTest: return GL_DEPTH_TEST;
    case Capability::StencilTest: return GL_STENCIL_TEST;
    case Capability::Blend: return GL_BLEND;
    case Capability::CullFace: return GL_CULL_FACE;
    case Capability::ScissorTest: return GL_SCISSOR_TEST;
    case Capability::Texture2D: return GL_TEXTURE_2D;
    case Capability::Normalize: return GL_NORMALIZE;
    // What has no case is taken for a light and counted from Light0, so the light enumerators must
    // follow one another without gaps: three places after Light0 gives GL_LIGHT0 + 3, which is
    // GL_LIGHT3. A new capability that is no light needs its own case above.
    default: break;
    }
    return static_cast<GLenum>(GL_LIGHT0 +
                               (static_cast<int>(capability) - static_cast<int>(Capability::Light0)));
}

// The enumerator's value is the index into the table, so both must keep the same order: value 3
// gives GL_LEQUAL. There is no range check.
GLenum compareOf(Compare compare) {
    constexpr GLenum CODES[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return CODES[static_cast<int>(compare)];
}

GLenum stencilActionOf(StencilAction action) {
    constexpr GLenum CODES[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return CODES[static_cast<int>(action)];
}

GLenum blendFactorOf(BlendFactor factor) {
    constexpr GLenum CODES[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    return CODES[static_cast<int>(factor)];
}

// Serves lights and materials alike, though the driver does not take every code for both:
// GL_POSITION and GL_SPOT_DIRECTION belong to lights, GL_EMISSION and GL_AMBIENT_AND_DIFFUSE to
// materials. A wrong pairing is refused with an error that nextError reports.
GLenum lightParameterOf(LightParameter parameter) {
    constexpr GLenum CODES[] = {GL_AMBIENT,  GL_DIFFUSE,        GL_SPECULAR,
                                GL_POSITION, GL_SPOT_DIRECTION, GL_AMBIENT_AND_DIFFUSE,
                                GL_EMISSION};
    return CODES[static_cast<int>(parameter)];
}

// As with the vector parameters, one table serves both uses: GL_SHININESS is for materialScalar,
// the other five are for lightScalar.
GLenum lightScalarOf(LightScalar parameter) {
    constexpr GLenum CODES[] = {GL_SPOT_EXPONENT,      GL_SPOT_CUTOFF,           GL_CONSTANT_ATTENUATION,
                                GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION, GL_SHININESS};
    return CODES[static_cast<int>(parameter)];
}

GLenum primitiveOf(MeshPrimitive primitive) {
    switch (primitive) {
    case MeshPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case MeshPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
    case MeshPrimitive::Quads: return GL_QUADS;
    case MeshPrimitive::Triangles: break;
    }
    return GL_TRIANGLES;
}

GLenum textureModeOf(TextureMode mode) {
    switch (mode) {
    case TextureMode::Decal: return GL_DECAL;
    case TextureMode::Replace: return GL_REPLACE;
    case TextureMode::Modulate: break;
    }
    return GL_MODULATE;
}

// Declared ahead because viewport needs the largest viewport size, while the definition stands
// with the context functions below.
RendererLimits limits();

// --- Matrices: the driver's and the mirror's, step for step. ---

void matrixMode(MatrixStack stack) {
    // Mirror and driver change stack together, so that the matrix calls that follow reach the same
    // stack on both sides.
    mirror().matrices.select(stack);
    glMatrixMode(matrixModeOf(stack));
}

void loadIdentity() {
    mirror().matrices.loadIdentity();
    glLoadIdentity();
}

void pushMatrix() {
    mirror().matrices.push();
    glPushMatrix();
}

void popMatrix() {
    mirror().matrices.pop();
    glPopMatrix();
}

// Takes 16 floats in column-major order, as glMultMatrixf does, and multiplies them onto the right
// of the current matrix: the newest transform is the first to reach a vertex.
void multMatrix(const float* m) {
    mirror().matrices.multiply(m);
    glMultMatrixf(m);
}

void translate(float x, float y, float z) {
    mirror().matrices.translate(x, y, z);
    glTranslatef(x, y, z);
}

void rotate(float angle, float x, float y, float z) {
    mirror().matrices.rotate(angle, x, y, z);
    glRotatef(angle, x, y, z);
}

void scale(float x, float y, float z) {
    mirror().matrices.scale(x, y, z);
    glScalef(x, y, z);
}

void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ) {
    mirror().matrices.lookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

// Multiplies onto the selected stack instead of replacing its top, so the caller selects the
// projection stack and loads the identity first. The angle fovy is in degrees, as GLU has it.
void perspective(double fovy, double aspect, double zNear, double zFar) {
    mirror().matrices.perspective(fovy, aspect, zNear, zFar);
    gluPerspective(fovy, aspect, zNear, zFar);
}

void ortho(double left, double right, double bottom, double top, double zNear, double zFar) {
    mirror().matrices.ortho(left, right, bottom, top, zNear, zFar);
    glOrtho(left, right, bottom, top, zNear, zFar);
}

// Reads the top of the stack asked for, whichever is selected, and leaves the selection alone. The
// caller provides room for 16 floats.
void getMatrix(MatrixStack stack, float* out) {
    const MatrixStacks::Matrix& m = mirror().matrices.top(stack);
    for (std::size_t k = 0; k < 16; ++k) {
        out[k] = m[k];
    }
}

void viewport(int x, int y, int width, int height) {
    Mirror& m = mirror();
    glViewport(x, y, width, height);
    // A negative side is refused by the driver and changes nothing; a side past the largest
    // viewport is taken as the largest.
    if (width >= 0 && height >= 0) {
        // The mirror has to hold what the driver would report, not what was asked for: with a
        // limit of 16384, a width of 20000 is kept as 16384. A limit of 0 means not known yet, and
        // then the side is kept as given.
        const RendererLimits most = limits();
        m.viewport[0] = x;
        m.viewport[1] = y;
        m.viewport[2] = most.maxViewportWidth > 0 ? std::min(width, most.maxViewportWidth) : width;
        m.viewport[3] = most.maxViewportHeight > 0 ? std::min(height, most.maxViewportHeight) : height;
        m.viewportKnown = true;
    }
}

void getViewport(int* out) {
    Mirror& m = mirror();
    // Until the program sets one, the viewport is the window's size when the context was made:
    // asked of the driver that once.
    if (!m.viewportKnown) {
        glGetIntegerv(GL_VIEWPORT, m.viewport);
        m.viewportKnown = true;
    }
    for (int k = 0; k < 4; ++k) {
        out[k] = m.viewport[k];
    }
}

// --- Lights, materials, colour and immediate geometry. ---

void light(int n, LightParameter parameter, const float* values) {
    glLightfv(static_cast<GLenum>(GL_LIGHT0 + n), lightParameterOf(parameter), values);
}

void lightScalar(int n, LightScalar parameter, float value) {
    glLightf(static_cast<GLenum>(GL_LIGHT0 + n), lightScalarOf(parameter), value);
}

void lightModelAmbient(const float* rgba) { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba); }

void material(LightParameter parameter, const float* values) {
    glMaterialfv(GL_FRONT_AND_BACK, lightParameterOf(parameter), values);
}

void materialScalar(LightScalar parameter, float value) {
    glMaterialf(GL_FRONT_AND_BACK, lightScalarOf(parameter), value);
}

void color(float red, float green, float blue, float alpha) { glColor4f(red, green, blue, alpha); }
// Between begin and end the driver accepts little more than vertices and their attributes (colour,
// normal, texture coordinate); state changes and matrix calls there are errors.
void begin(MeshPrimitive primitive) { glBegin(primitiveOf(primitive)); }
void end() { glEnd(); }
void vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void normal(float x, float y, float z) { glNormal3f(x, y, z); }
void texCoord(float s, float t) { glTexCoord2f(s, t); }
void rect(int x1, int y1, int x2, int y2) { glRecti(x1, y1, x2, y2); }

// --- Meshes: display lists compiled from vertex arrays, as freeglut draws its solids. ---

// Meshes kept in memory where the context holds no lists (glGenLists gives 0), drawn anew each
// time; their numbers have the top bit set.
constexpr MeshId UNLISTED = 0x80000000u;
// The numbers start at UNLISTED and only grow, so a released number is not given to a later mesh.
struct Unlisted {
    std::vector<std::pair<MeshId, Mesh>> meshes;
    MeshId next = UNLISTED;
};
Unlisted& unlisted() {
    static Unlisted kept;
    return kept;
}

// Draws the mesh at once, or records it when createMesh has a list open. Normals and texture
// coordinates are optional; where they are missing, the driver's current normal and coordinate
// hold for the whole mesh.
void sendMesh(const Mesh& mesh) {
    if (mesh.positions.empty() || mesh.runs.empty()) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // The pointers lead straight into the mesh's vectors, which must stay unchanged until the
    // draws below are done. Stride 0 means that the elements are packed tight.
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    if (!mesh.normals.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    }
    if (!mesh.texCoords.empty()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
    }
    for (const MeshRun& run : mesh.runs) {
        // A run that reaches past the indices is skipped whole. With 36 indices, first 30 and
        // count 6 is drawn, as 36 <= 36; count 7 is not.
        if (run.first + run.count <= mesh.indices.size()) {
            glDrawElements(primitiveOf(run.primitive), static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           mesh.indices.data() + run.first);
        }
    }
    // All three arrays are turned off, whether or not they were turned on, so that no later draw
    // reads through pointers into a mesh that may be gone. Turning off an array that is off does
    // no harm.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

MeshId createMesh(const Mesh& mesh) {
    const GLuint list = glGenLists(1);
    // A list number with the top bit set would be mistaken for an in-memory mesh by drawMesh and
    // releaseMesh, so it is given back and the mesh kept here instead.
    if (list == 0 || list >= UNLISTED) {
        if (list != 0) {
            glDeleteLists(list, 1);
        }
        Unlisted& kept = unlisted();
        // A whole copy is kept, since sendMesh reads the arrays anew at each draw and the caller's
        // mesh may not live that long.
        kept.meshes.emplace_back(kept.next, mesh);
        return kept.next++;
    }
    // GL_COMPILE records without drawing. glDrawElements reads the vertices while the list is
    // compiled, so the list holds its own data and the caller may drop the mesh afterwards. The
    // client state calls are not recorded but take effect at once.
    glNewList(list, GL_COMPILE);
    sendMesh(mesh);
    glEndList();
    return list;
}

// 0 stands for no mesh and draws nothing. Numbers below UNLISTED are display lists, the others are
// looked up in memory; one that is not found there draws nothing.
void drawMesh(MeshId mesh) {
    if (mesh == 0) {
        return;
    }
    if (mesh < UNLISTED) {
        glCallList(mesh);
        return;
    }
    for (const auto& kept : unlisted().meshes) {
        if (kept.first == mesh) {
            sendMesh(kept.second);
        }
    }
}

void releaseMesh(MeshId mesh) {
    if (mesh == 0) {
        return;
    }
    if (mesh < UNLISTED) {
        glDeleteLists(mesh, 1);
        return;
    }
    auto& meshes = unlisted().meshes;
    for (auto it = meshes.begin(); it != meshes.end(); ++it) {
        if (it->first == mesh) {
            // Erasing makes the iterator invalid, so the loop must end here.
            meshes.erase(it);
            return;
        }
    }
}

// --- Textures. ---

TextureId createTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    // The new texture stays bound, so the sampling and image calls that follow act on it without a
    // bindTexture.
    glBindTexture(GL_TEXTURE_2D, id);
    return id;
}

void bindTexture(TextureId texture) { glBindTexture(GL_TEXTURE_2D, texture); }

// Acts on the bound texture. The minifying filter must be set: GL's default wants mipmaps, and as
// textureImage fills level 0 only, the texture would count as incomplete and not be applied.
void textureSampling(bool linear, bool repeat) {
    const GLfloat wrap = static_cast<GLfloat>(repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void textureImage(int width, int height, const unsigned char* rgb) {
    // Rows of RGB bytes come without padding: a width of 5 makes 15 bytes, where GL's default
    // alignment of 4 would step 16 and shear the picture. The setting stays at 1 afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

// Replaces count rows from row first on, starting at the left edge, in the bound texture.
// textureImage must have given it its size before, since glTexSubImage2D allocates nothing.
void textureRows(int first, int width, int count, const unsigned char* rgb) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, count, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

// Asks through the proxy target, which checks size and format without storing an image or touching
// the bound texture. The driver reports a width of 0 when it would refuse.
bool textureFits(int width, int height) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    GLint taken = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &taken);
    return taken != 0;
}

void textureMode(TextureMode mode) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(textureModeOf(mode)));
}

void releaseTexture(TextureId texture) {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
}

// --- Pipeline state. ---

void enable(Capability capability) { glEnable(capabilityOf(capability)); }
void disable(Capability capability) { glDisable(capabilityOf(capability)); }
void depthFunc(Compare compare) { glDepthFunc(compareOf(compare)); }
void depthMask(bool write) { glDepthMask(write ? GL_TRUE : GL_FALSE); }
void stencilFunc(Compare compare, int reference, unsigned mask) {
    glStencilFunc(compareOf(compare), reference, mask);
}
void stencilOp(StencilAction stencilFails, StencilAction depthFails, StencilAction passes) {
    glStencilOp(stencilActionOf(stencilFails), stencilActionOf(depthFails), stencilActionOf(passes));
}
void blendFunc(BlendFactor source, BlendFactor destination) {
    glBlendFunc(blendFactorOf(source), blendFactorOf(destination));
}
void colorMask(bool red, bool green, bool blue, bool alpha) {
    glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                alpha ? GL_TRUE : GL_FALSE);
}
void scissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }
void clearColor(float red, float green, float blue, float alpha) { glClearColor(red, green, blue, alpha); }
// With flat shading each triangle takes the colour of its last vertex, so the vertex order of a
// mesh matters there.
void shadeModel(bool smooth) { glShadeModel(smooth ? GL_SMOOTH : GL_FLAT); }
void nicestPerspective() { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }

// Keeps the enable flags, the current colour, normal and texture coordinate, blending, colour mask
// and clear colour, the matrix mode and the pixel store. The matrices, the viewport, the texture
// binding and the depth and stencil functions are not among them. Calls nest, and each needs its
// restoreState.
void saveState() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // glPopAttrib will bring back the driver's matrix mode without passing through matrixMode, so
    // the mirror has to remember the mode by itself.
    mirror().savedModes.push_back(mirror().matrices.selected());
}

void restoreState() {
    glPopClientAttrib();
    glPopAttrib();
    Mirror& m = mirror();
    // The last mode saved is the first given back, in step with the driver's attribute stack.
    // Without a matching saveState the mirror keeps its selection.
    if (!m.savedModes.empty()) {
        m.matrices.select(m.savedModes.back());
        m.savedModes.pop_back();
    }
}

// --- Buffers and the context. ---

void clear(unsigned bits) {
    GLbitfield mask = 0;
    mask |= (bits & CLEAR_COLOR) != 0 ? GL_COLOR_BUFFER_BIT : 0u;
    mask |= (bits & CLEAR_DEPTH) != 0 ? GL_DEPTH_BUFFER_BIT : 0u;
    mask |= (bits & CLEAR_STENCIL) != 0 ? GL_STENCIL_BUFFER_BIT : 0u;
    glClear(mask);
}

void readPixels(int x, int y, int width, int height, PixelFormat format, unsigned char* out) {
    GLint oldAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    // Rows are written to out without padding, bottom row first: 5 by 2 pixels of Rgb fill 30
    // bytes, of Rgba 40, of stencil 10. The caller's alignment is given back afterwards; the read
    // buffer stays on GL_BACK.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    const GLenum glFormat = format == PixelFormat::Rgb    ? GL_RGB
                            : format == PixelFormat::Rgba ? GL_RGBA
                                                          : GL_STENCIL_INDEX;
    glReadPixels(x, y, width, height, glFormat, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
}

void finish() { glFinish(); }

RendererLimits limits() {
    // The limits belong to the one context and never change: one query each serves the run.
    static RendererLimits known;
    static bool asked = false;
    if (!asked) {
        GLint value = 0;
        glGetIntegerv(GL_DEPTH_BITS, &value);
        known.depthBits = value;
        glGetIntegerv(GL_STENCIL_BITS, &value);
        known.stencilBits = value;
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        known.maxViewportWidth = dims[0];
        known.maxViewportHeight = dims[1];
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        known.maxTextureSize = value;
        // Without a context every answer is 0: asked again next time.
        asked = known.maxViewportWidth > 0;
    }
    return known;
}

// Reading an error also clears it in the driver, so a code is reported once; 0 means that none is
// waiting.
unsigned nextError() { return static_cast<unsigned>(glGetError()); }

// The matrix entries.
void fillMatrixEntries(Renderer& r) {
    r.matrixMode = matrixMode;
    r.loadIdentity = loadIdentity;
    r.pushMatrix = pushMatrix;
    r.popMatrix = popMatrix;
    r.multMatrix = multMatrix;
    r.translate = translate;
    r.rotate = rotate;
    r.scale = scale;
    r.lookAt = lookAt;
    r.perspective = perspective;
    r.ortho = ortho;
    r.getMatrix = getMatrix;
    r.viewport = viewport;
    r.getViewport = getViewport;
}

// The lights, materials, colour, geometry, meshes and textures.
void fillDrawingEntries(Renderer& r) {
    r.light = light;
    r.lightScalar = lightScalar;
    r.lightModelAmbient = lightModelAmbient;
    r.material = material;
    r.materialScalar = materialScalar;
    r.color = color;
    r.begin = begin;
    r.end = end;
    r.vertex = vertex;
    r.normal = normal;
    r.texCoord = texCoord;
    r.rect = rect;
    r.createMesh = createMesh;
    r.drawMesh = drawMesh;
    r.releaseMesh = releaseMesh;
    r.createTexture = createTexture;
    r.bindTexture = bindTexture;
    r.textureSampling = textureSampling;
    r.textureImage = textureImage;
    r.textureRows = textureRows;
    r.textureFits = textureFits;
    r.textureMode = textureMode;
    r.releaseTexture = releaseTexture;
}

// The pipeline state, the buffers, the text and the context.
void fillStateEntries(Renderer& r) {
    r.enable = enable;
    r.disable = disable;
    r.depthFunc = depthFunc;
    r.depthMask = depthMask;
    r.stencilFunc = stencilFunc;
    r.stencilOp = stencilOp;
    r.blendFunc = blendFunc;
    r.colorMask = colorMask;
    r.scissor = scissor;
    r.clearColor = clearColor;
    r.shadeModel = shadeModel;
    r.nicestPerspective = nicestPerspective;
    r.saveState = saveState;
    r.restoreState = restoreState;
    r.clear = clear;
    r.readPixels = readPixels;
    r.finish = finish;
    r.drawText = drawFixedText;
    r.textWidth = fixedTextWidth;
    r.limits = limits;
    r.nextError = nextError;
}

Renderer makeFixedRenderer() {
    Renderer r;
    fillMatrixEntries(r);
    fillDrawingEntries(r);
    fillStateEntries(r);
    return r;
}

} // namespace

void readFixedRendererState() {
    Mirror& m = mirror();
    const struct {
        MatrixStack stack;
        GLenum matrix;
        GLenum depth;
    } stacks[] = {{MatrixStack::ModelView, GL_MODELVIEW_MATRIX, GL_MODELVIEW_STACK_DEPTH},
                  {MatrixStack::Projection, GL_PROJECTION_MATRIX, GL_PROJECTION_STACK_DEPTH},
                  {MatrixStack::Texture, GL_TEXTURE_MATRIX, GL_TEXTURE_STACK_DEPTH}};
    // The mode is read before the loop, which selects each of the mirror's stacks in turn; the
    // matching one is selected again at the end. A mode outside the three leaves ModelView.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    MatrixStack current = MatrixStack::ModelView;
    for (const auto& s : stacks) {
        GLfloat top[16];
        glGetFloatv(s.matrix, top);
        GLint depth = 1;
        glGetIntegerv(s.depth, &depth);
        // The matrices below the top are not asked for: each is taken as the top.
        m.matrices.select(s.stack);
        while (m.matrices.pop()) {
        }
        // A depth of 3 makes two pushes, so that the mirror can follow as many pops as the driver
        // allows.
        for (GLint k = 1; k < depth; ++k) {
            m.matrices.push();
        }
        m.matrices.load(top);
        if (static_cast<GLenum>(mode) == matrixModeOf(s.stack)) {
            current = s.stack;
        }
    }
    m.matrices.select(current);
    glGetIntegerv(GL_VIEWPORT, m.viewport);
    m.viewportKnown = true;
    // The modes kept by saveState are dropped, so this call belongs outside a saveState and
    // restoreState pair.
    m.savedModes.clear();
}

const Renderer& fixedFunctionRenderer() {
    static const Renderer backend = makeFixedRenderer();
    return backend;
}
