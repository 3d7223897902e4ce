/*
 * Fills the Renderer table with functions that act on one shared State and on GL. Matrices,
 * lights, materials and texture mode are only stored, to be sent to the shader program at the next
 * draw, while depth, stencil, blending and textures go to GL at once. Some of what GL is told is
 * also kept in State, so that it can be saved, restored or read without asking the driver.
 * startWebGl2Renderer must succeed with a current context before the entries are used for drawing;
 * webGl2Renderer hands out the table. Errors found here wait in pendingError until nextError
 * fetches them.
 */
#include "render/webgl2/WebGl2Renderer.h"

#include "render/webgl2/WebGl2State.h"

#include <algorithm>
#include <cstring>

namespace webgl2 {
// Built at the first call and shared by all the backend's functions, so there is one renderer
// state per process, whatever table is used to reach it.
State& state() {
    static State s;
    return s;
}
} // namespace webgl2

using namespace webgl2;

namespace {
// --- Matrices: kept on the CPU, handed to the shader program at each draw. ---
void fillMatrixEntries(Renderer& r) {
    r.matrixMode = [](MatrixStack stack) { state().stacks.select(stack); };
    r.loadIdentity = [] { state().stacks.loadIdentity(); };
    r.pushMatrix = [] {
        if (!state().stacks.push()) {
            // There is room for one pending error: a later one replaces an earlier one that
            // nextError has not fetched yet.
            state().pendingError = 0x0503; // GL_STACK_OVERFLOW
        }
    };
    r.popMatrix = [] {
        if (!state().stacks.pop()) {
            state().pendingError = 0x0504; // GL_STACK_UNDERFLOW
        }
    };
    r.multMatrix = [](const float* m) { state().stacks.multiply(m); };
    r.translate = [](float x, float y, float z) { state().stacks.translate(x, y, z); };
    r.rotate = [](float a, float x, float y, float z) { state().stacks.rotate(a, x, y, z); };
    r.scale = [](float x, float y, float z) { state().stacks.scale(x, y, z); };
    r.lookAt = [](double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                  double uz) { state().stacks.lookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz); };
    r.perspective = [](double fovy, double aspect, double n, double f) {
        state().stacks.perspective(fovy, aspect, n, f);
    };
    r.ortho = [](double l, double rt, double b, double t, double n, double f) {
        state().stacks.ortho(l, rt, b, t, n, f);
    };
    // Copies all 16 floats, column-major, so out needs room for them. The stack is named by the
    // caller and need not be the selected one.
    r.getMatrix = [](MatrixStack stack, float* out) {
        const MatrixStacks::Matrix& m = state().stacks.top(stack);
        std::copy(m.begin(), m.end(), out);
    };
    r.viewport = [](int x, int y, int w, int h) {
        // Kept besides being given to GL, because text placement calculates with it and
        // getViewport answers from it.
        state().viewport = {x, y, w, h};
        glViewport(x, y, w, h);
    };
    r.getViewport = [](int* out) { std::copy(state().viewport.begin(), state().viewport.end(), out); };
}

// --- Lights and materials ---
void setLightVector(LightState& light, LightParameter parameter, const float* v) {
    // Positions and spot directions are taken to eye space when they are set, with the model-view
    // matrix of that moment. Changing the matrix afterwards does not move the light, so a light
    // fixed in the scene has to be set again once the camera's matrix is loaded.
    const Matrix4f& modelView = state().stacks.top(MatrixStack::ModelView);
    switch (parameter) {
    case LightParameter::Ambient: std::copy(v, v + 4, light.ambient.begin()); break;
    case LightParameter::Diffuse: std::copy(v, v + 4, light.diffuse.begin()); break;
    case LightParameter::Specular: std::copy(v, v + 4, light.specular.begin()); break;
    case LightParameter::Position: transformPoint(modelView, v, light.position.data()); break;
    case LightParameter::SpotDirection: {
        // A w of 0 keeps the matrix's translation out of the direction. Under a translation by (0,
        // 0, -5) the direction (0, 0, -1) stays as it is, while a position (0, 0, 0, 1) moves to
        // (0, 0, -5, 1).
        const float direction[4] = {v[0], v[1], v[2], 0.0f};
        float eye[4];
        transformPoint(modelView, direction, eye);
        std::copy(eye, eye + 3, light.spotDirection.begin());
        break;
    }
    default: state().pendingError = 0x0500; // GL_INVALID_ENUM
    }
}

// Colours are read as four floats each. A parameter that belongs to lights alone, such as
// Position, changes nothing and leaves an invalid-enum error.
void setMaterialVector(LightParameter parameter, const float* v) {
    MaterialState& m = state().material;
    switch (parameter) {
    case LightParameter::Ambient: std::copy(v, v + 4, m.ambient.begin()); break;
    case LightParameter::Diffuse: std::copy(v, v + 4, m.diffuse.begin()); break;
    case LightParameter::Specular: std::copy(v, v + 4, m.specular.begin()); break;
    case LightParameter::Emission: std::copy(v, v + 4, m.emission.begin()); break;
    case LightParameter::AmbientAndDiffuse:
        std::copy(v, v + 4, m.ambient.begin());
        std::copy(v, v + 4, m.diffuse.begin());
        break;
    default: state().pendingError = 0x0500;
    }
}

// Values are stored as given, without a range check; sendLights turns the cutoff from degrees into
// a cosine when the table is next uploaded.
void setLightScalar(LightState& light, LightScalar parameter, float value) {
    switch (parameter) {
    case LightScalar::SpotExponent: light.spotExponent = value; break;
    case LightScalar::SpotCutoff: light.spotCutoff = value; break;
    case LightScalar::ConstantAttenuation: light.constant = value; break;
    case LightScalar::LinearAttenuation: light.linear = value; break;
    case LightScalar::QuadraticAttenuation: light.quadratic = value; break;
    default: state().pendingError = 0x0500;
    }
}

// Accepts 0 to 7 and records an invalid-enum error for the rest, so the callers can index
// State::lights with the number afterwards.
bool validLight(int light) {
    if (light < 0 || light >= MAX_LIGHTS) {
        state().pendingError = 0x0500;
        return false;
    }
    return true;
}

void fillLightEntries(Renderer& r) {
    r.light = [](int light, LightParameter parameter, const float* values) {
        if (validLight(light)) {
            setLightVector(state().lights[static_cast<std::size_t>(light)], parameter, values);
            // prepareDraw uploads the light table only when this flag is up, so each entry that
            // writes to a light has to raise it.
            state().lightsChanged = true;
        }
    };
    r.lightScalar = [](int light, LightScalar parameter, float value) {
        if (validLight(light)) {
            setLightScalar(state().lights[static_cast<std::size_t>(light)], parameter, value);
            state().lightsChanged = true;
        }
    };
    r.lightModelAmbient = [](const float* rgba) {
        std::copy(rgba, rgba + 4, state().sceneAmbient.begin());
        // The scene's ambient colour is uploaded by sendMaterial, hence the material's flag and
        // not the lights'.
        state().materialChanged = true;
    };
    r.material = [](LightParameter parameter, const float* values) {
        setMaterialVector(parameter, values);
        state().materialChanged = true;
    };
    r.materialScalar = [](LightScalar parameter, float value) {
        // Shininess is the one scalar a material has; the others describe lights and are refused.
        if (parameter == LightScalar::Shininess) {
            state().material.shininess = value;
            state().materialChanged = true;
        } else {
            state().pendingError = 0x0500;
        }
    };
}

// --- Pipeline state ---
GLenum glCapability(Capability c) {
    switch (c) {
    case Capability::DepthTest: return GL_DEPTH_TEST;
    case Capability::StencilTest: return GL_STENCIL_TEST;
    case Capability::Blend: return GL_BLEND;
    case Capability::CullFace: return GL_CULL_FACE;
    case Capability::ScissorTest: return GL_SCISSOR_TEST;
    default: return 0; // kept on the CPU and handed to the shader program
    }
}

// Records the bit for every capability, and passes on to GL only those GL itself knows. Lighting,
// the lights, texturing and normalising reach the shader through sendSwitches, which reads these
// bits at the next draw.
void setCapability(Capability c, bool on) {
    const unsigned bit = 1u << static_cast<unsigned>(c);
    state().capabilities = on ? state().capabilities | bit : state().capabilities & ~bit;
    const GLenum gl = glCapability(c);
    if (gl != 0) {
        on ? glEnable(gl) : glDisable(gl);
    }
}

// GL numbers its eight comparisons consecutively from GL_NEVER, so Compare must list them in GL's
// order: never, less, equal, less or equal, greater, not equal, greater or equal, always. The
// value 1 then gives GL_LESS.
GLenum glCompare(Compare c) { return GL_NEVER + static_cast<GLenum>(c); }

GLenum glStencilAction(StencilAction a) {
    // Indexed by the enumerator's value, so the table has to follow the order of StencilAction and
    // grow with it.
    static const GLenum ACTIONS[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return ACTIONS[static_cast<int>(a)];
}

GLenum glBlendFactor(BlendFactor f) {
    // The same holds here for BlendFactor: a value past the fourth would read beyond the table.
    static const GLenum FACTORS[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    return FACTORS[static_cast<int>(f)];
}

// Like the two functions below, this keeps a copy of what GL is told, from which saveState saves.
// Calling glBlendFunc elsewhere would leave the copy stale, and a later restore would bring back
// the wrong factors.
void applyBlend(BlendFactor source, BlendFactor destination) {
    state().blend = {source, destination};
    glBlendFunc(glBlendFactor(source), glBlendFactor(destination));
}

void applyColorMask(const std::array<bool, 4>& m) {
    state().colorMask = m;
    glColorMask(m[0], m[1], m[2], m[3]);
}

void applyClearColor(const std::array<float, 4>& c) {
    state().clearColor = c;
    glClearColor(c[0], c[1], c[2], c[3]);
}

// Every capability as the saved bits say, GL's own switches among them.
void applyCapabilities(unsigned bits) {
    // Walks the enumeration by number, so Normalize has to be its last value and the values must
    // have no gaps; a capability numbered after it would not be restored.
    for (int c = 0; c <= static_cast<int>(Capability::Normalize); ++c) {
        // Goes through setCapability so that GL's switches follow the bits; assigning the bits
        // alone would leave blending or the depth test as they were.
        setCapability(static_cast<Capability>(c), (bits >> c & 1u) != 0);
    }
}

void fillPipelineEntries(Renderer& r) {
    r.enable = [](Capability c) { setCapability(c, true); };
    r.disable = [](Capability c) { setCapability(c, false); };
    // The depth function, depth mask, stencil settings and scissor box go straight to GL without a
    // copy in State, so saveState and restoreState do not cover them.
    r.depthFunc = [](Compare c) { glDepthFunc(glCompare(c)); };
    r.depthMask = [](bool write) { glDepthMask(write ? GL_TRUE : GL_FALSE); };
    r.stencilFunc = [](Compare c, int reference, unsigned mask) {
        glStencilFunc(glCompare(c), reference, mask);
    };
    r.stencilOp = [](StencilAction f, StencilAction df, StencilAction p) {
        glStencilOp(glStencilAction(f), glStencilAction(df), glStencilAction(p));
    };
    r.blendFunc = applyBlend;
    r.colorMask = [](bool red, bool green, bool blue, bool alpha) {
        applyColorMask({red, green, blue, alpha});
    };
    r.scissor = [](int x, int y, int w, int h) { glScissor(x, y, w, h); };
    r.clearColor = [](float red, float green, float blue, float alpha) {
        applyClearColor({red, green, blue, alpha});
    };
    // Every vertex is shaded on its own and interpolated (GL_SMOOTH), the only model drawn with.
    r.shadeModel = [](bool smooth) {
        if (!smooth) {
            state().pendingError = 0x0500;
        }
    };
    r.nicestPerspective = [] {}; // WebGL interpolates with perspective correction always
    // Saves the capability bits, the current colour, normal and texture coordinates, blending,
    // colour mask, clear colour and the selected matrix stack. Matrices, lights, material and
    // texture mode are not part of it. Saves nest, and each one needs its own restoreState.
    r.saveState = [] {
        State& s = state();
        s.saved.push_back(
            SavedState{s.capabilities, s.current, s.blend, s.colorMask, s.clearColor, s.stacks.selected()});
    };
    r.restoreState = [] {
        State& s = state();
        // A restore without a matching save changes nothing and reports a stack underflow.
        if (s.saved.empty()) {
            s.pendingError = 0x0504;
            return;
        }
        // Copied out first, because pop_back destroys the element.
        const SavedState saved = s.saved.back();
        s.saved.pop_back();
        applyCapabilities(saved.capabilities);
        s.current = saved.current;
        applyBlend(saved.blend[0], saved.blend[1]);
        applyColorMask(saved.colorMask);
        applyClearColor(saved.clearColor);
        s.stacks.select(saved.matrixMode);
    };
}

// --- Textures ---
void fillTextureEntries(Renderer& r) {
    r.createTexture = []() -> TextureId {
        GLuint id = 0;
        glGenTextures(1, &id);
        // The new texture is left bound, so the sampling and image calls that follow apply to it
        // without a separate bindTexture.
        glBindTexture(GL_TEXTURE_2D, id);
        return id;
    };
    r.bindTexture = [](TextureId t) { glBindTexture(GL_TEXTURE_2D, t); };
    r.textureSampling = [](bool linear, bool repeat) {
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // GL's default minifying filter expects mipmaps. textureImage supplies level 0 alone, so
        // without this setting the texture would count as incomplete and would not be sampled
        // properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    };
    r.textureImage = [](int w, int h, const unsigned char* rgb) {
        // Rows of RGB bytes come without padding. With GL's default alignment of 4, a row 5 pixels
        // wide would be taken as 16 bytes instead of 15, and each following row would be skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    };
    // Replaces count whole rows from row first on in the bound texture, which must already have
    // its storage from textureImage.
    r.textureRows = [](int first, int w, int count, const unsigned char* rgb) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, w, count, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    };
    // Needs the limits that startWebGl2Renderer asks for. Both sides are tested against the same
    // maximum, and zero or negative sizes do not fit.
    r.textureFits = [](int w, int h) {
        const int most = state().limits.maxTextureSize;
        return w > 0 && h > 0 && w <= most && h <= most;
    };
    // Takes effect at the next draw, when textureSwitch turns it into the shader's number; nothing
    // is sent to GL here.
    r.textureMode = [](TextureMode mode) { state().textureMode = mode; };
    r.releaseTexture = [](TextureId t) {
        const GLuint id = t;
        glDeleteTextures(1, &id);
    };
}

// --- Buffers and the context ---
void readPixels(int x, int y, int w, int h, PixelFormat format, unsigned char* out) {
    // The sizes must not be negative, as the cast would make them huge. The caller's buffer needs
    // w * h bytes for stencil, four times that for RGBA and three times for the remaining case.
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (format == PixelFormat::Stencil) {
        // WebGL reads no stencil buffer back: the caller gets zeros and an error to say so.
        std::memset(out, 0, pixels);
        state().pendingError = 0x0502; // GL_INVALID_OPERATION
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (format == PixelFormat::Rgba) {
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
        return;
    }
    // RGBA with unsigned bytes is the combination that can always be read from an ordinary colour
    // buffer, so RGB is read that way into a temporary copy and each fourth byte is dropped.
    std::vector<unsigned char> rgba(pixels * 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Pixel 2 moves from byte 8 of the copy to byte 6 of the output, so the result is packed
    // without row padding.
    for (std::size_t k = 0; k < pixels; ++k) {
        std::memcpy(out + 3 * k, rgba.data() + 4 * k, 3);
    }
}

void fillBufferEntries(Renderer& r) {
    // The backend's own bits are translated one by one, so their values need not match GL's.
    r.clear = [](unsigned bits) {
        GLbitfield mask = 0;
        mask |= (bits & CLEAR_COLOR) != 0 ? GL_COLOR_BUFFER_BIT : 0;
        mask |= (bits & CLEAR_DEPTH) != 0 ? GL_DEPTH_BUFFER_BIT : 0;
        mask |= (bits & CLEAR_STENCIL) != 0 ? GL_STENCIL_BUFFER_BIT : 0;
        glClear(mask);
    };
    r.readPixels = readPixels;
    r.finish = [] { glFinish(); };
    r.limits = [] { return state().limits; };
    // The backend's own error comes first and is cleared as it is returned; only then is GL asked.
    // An overflowing pushMatrix thus gives 0x0503 once, and the next call returns whatever GL has
    // recorded, or 0.
    r.nextError = []() -> unsigned {
        const unsigned own = state().pendingError;
        if (own != 0) {
            state().pendingError = 0;
            return own;
        }
        return glGetError();
    };
}

// Needs a current context. GL writes two values for the viewport limits, width first, so they are
// read into an array and then split.
RendererLimits askLimits() {
    RendererLimits limits;
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_DEPTH_BITS, &limits.depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &limits.stencilBits);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
    limits.maxViewportWidth = dims[0];
    limits.maxViewportHeight = dims[1];
    return limits;
}

// Makes no GL calls, as the fill functions just assign entries, so the table can be built before
// the context exists.
Renderer makeRenderer() {
    Renderer r;
    fillMatrixEntries(r);
    fillLightEntries(r);
    fillPipelineEntries(r);
    fillTextureEntries(r);
    fillBufferEntries(r);
    fillDrawEntries(r);
    return r;
}
} // namespace

bool startWebGl2Renderer() {
    State& s = state();
    // Comes first because it is the step that can fail; on false the limits, viewport and stream
    // buffer have not been set up, and the caller must not draw.
    if (!buildShading(s.shading)) {
        return false;
    }
    s.limits = askLimits();
    // GL's defaults that differ from a fresh state: light 0 is white.
    s.lights[0].diffuse = {1, 1, 1, 1};
    s.lights[0].specular = {1, 1, 1, 1};
    GLint viewport[4] = {0, 0, 0, 0};
    // The viewport is read from GL, which sets it to the drawing surface's size when the context
    // is first made current. Text can then be placed correctly even if the program never calls
    // viewport.
    glGetIntegerv(GL_VIEWPORT, viewport);
    s.viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
    startDrawing();
    return true;
}

// The table is made at the first call, and the same one is returned from then on, so the reference
// stays valid until the program ends.
const Renderer& webGl2Renderer() {
    static const Renderer r = makeRenderer();
    return r;
}
