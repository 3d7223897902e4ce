// The drawing entries of the WebGL2 backend: the immediate geometry, the meshes and the bitmap
// text, and the uniforms the shader program is handed before each draw.
#include "render/webgl2/WebGl2State.h"

#include "render/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace webgl2 {

namespace {
// Position of the first light's bit in State::capabilities. The eight lights must hold consecutive
// Capability values from here on, because sendSwitches cuts them out as one byte.
constexpr unsigned LIGHT_BITS_SHIFT = static_cast<unsigned>(Capability::Light0);
// What Mesa adds to a raster position before it truncates it to a bitmap's corner, in pixels.
constexpr float BITMAP_EPSILON = 0.0001f;

// The light table as the shader reads it (see Shading.h).
void sendLights() {
    // Laid out light by light, 24 floats each: light 1 starts at float 24 and its specular colour
    // at 32. The offsets below are those the shader multiplies out as i * 6 plus 0 to 5, times
    // four floats.
    std::array<float, MAX_LIGHTS * LIGHT_VECTORS * 4> table{};
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        const LightState& l = state().lights[static_cast<std::size_t>(i)];
        float* v = table.data() + i * LIGHT_VECTORS * 4;
        std::copy(l.ambient.begin(), l.ambient.end(), v);
        std::copy(l.diffuse.begin(), l.diffuse.end(), v + 4);
        std::copy(l.specular.begin(), l.specular.end(), v + 8);
        std::copy(l.position.begin(), l.position.end(), v + 12);
        // A positional light is divided by its w here so that the shader can subtract positions
        // directly: (2, 4, 6, 2) is sent as (1, 2, 3, 2). The w itself stays, since the shader
        // still tests it against 0 to tell positional lights from directional ones.
        if (l.position[3] != 0.0f) {
            for (int k = 0; k < 3; ++k) {
                v[12 + k] = l.position[static_cast<std::size_t>(k)] / l.position[3];
            }
        }
        std::copy(l.spotDirection.begin(), l.spotDirection.end(), v + 16);
        v[19] = l.spotExponent;
        const double cutoffRadians = l.spotCutoff * 3.14159265358979323846 / 180.0;
        // A cutoff of 180 degrees means the light shines all round, and -2 makes the shader skip
        // the cone test. Other angles send their cosine: 60 degrees gives 0.5, so a vertex whose
        // direction from the light has a cosine of 0.4 to the spot axis stays dark.
        v[20] = l.spotCutoff == 180.0f ? -2.0f : static_cast<float>(std::cos(cutoffRadians));
        v[21] = l.constant;
        v[22] = l.linear;
        v[23] = l.quadratic;
    }
    glUniform4fv(state().shading.lights, MAX_LIGHTS * LIGHT_VECTORS, table.data());
}

// The scene's ambient colour travels with the material, so a change to either has to set
// materialChanged. The three floats after the shininess stay 0.
void sendMaterial() {
    const MaterialState& m = state().material;
    float table[MATERIAL_VECTORS * 4] = {};
    std::copy(m.ambient.begin(), m.ambient.end(), table);
    std::copy(m.diffuse.begin(), m.diffuse.end(), table + 4);
    std::copy(m.specular.begin(), m.specular.end(), table + 8);
    std::copy(m.emission.begin(), m.emission.end(), table + 12);
    table[16] = m.shininess;
    glUniform4fv(state().shading.material, MATERIAL_VECTORS, table);
    glUniform4fv(state().shading.sceneAmbient, 1, state().sceneAmbient.data());
}

// Uploads just the matrices that differ from the copies last sent. The normal matrix is derived
// from the model-view matrix, so it is recomputed and sent under the same test. While matricesSent
// is false the copies are not believed and all three stacks' tops go out, whatever they compare
// to.
void sendMatrices() {
    State& s = state();
    const Matrix4f& modelView = s.stacks.top(MatrixStack::ModelView);
    const Matrix4f& projection = s.stacks.top(MatrixStack::Projection);
    const Matrix4f& texture = s.stacks.top(MatrixStack::Texture);
    if (!s.matricesSent || modelView != s.sentModelView) {
        glUniformMatrix4fv(s.shading.modelView, 1, GL_FALSE, modelView.data());
        glUniformMatrix3fv(s.shading.normals, 1, GL_FALSE, normalMatrix(modelView).data());
        s.sentModelView = modelView;
    }
    if (!s.matricesSent || projection != s.sentProjection) {
        glUniformMatrix4fv(s.shading.projection, 1, GL_FALSE, projection.data());
        s.sentProjection = projection;
    }
    if (!s.matricesSent || texture != s.sentTexture) {
        glUniformMatrix4fv(s.shading.textureMatrix, 1, GL_FALSE, texture.data());
        s.sentTexture = texture;
    }
    s.matricesSent = true;
}

// The numbers are those the fragment shader compares u_switches.w with; any mode other than
// modulate and decal is drawn as replace.
int textureSwitch() {
    if (!enabled(Capability::Texture2D)) {
        return 0;
    }
    switch (state().textureMode) {
    case TextureMode::Modulate: return 1;
    case TextureMode::Decal: return 2;
    default: return 3;
    }
}

void sendSwitches() {
    State& s = state();
    // The shift binds tighter than the mask, so this takes the byte of light bits: with lights 0
    // and 2 on it is 5, and the shader tests it with 1 << i.
    const std::array<int, 4> switches = {enabled(Capability::Lighting) ? 1 : 0,
                                         static_cast<int>(s.capabilities >> LIGHT_BITS_SHIFT & 0xffu),
                                         enabled(Capability::Normalize) ? 1 : 0, textureSwitch()};
    if (switches != s.sentSwitches) {
        glUniform4iv(s.shading.switches, 1, switches.data());
        s.sentSwitches = switches;
    }
}
} // namespace

// Has to run before each draw, since the setters only change State and raise flags. Matrices and
// switches are compared with what was sent, while lights and material rely on their flags, so code
// that alters those must raise the flag or the shader keeps the old values.
void prepareDraw() {
    State& s = state();
    sendMatrices();
    sendSwitches();
    if (s.lightsChanged) {
        sendLights();
        s.lightsChanged = false;
    }
    if (s.materialChanged) {
        sendMaterial();
        s.materialChanged = false;
    }
}

// Appends to out without clearing it, as plain triangles whose indices are offset by first.
// Vertices too few to complete a shape are dropped: six vertices as quads give one quad and the
// last two are ignored. The loops add to i instead of subtracting from count, because count is
// unsigned and 0 - 2 would wrap to a huge bound.
void appendTriangles(MeshPrimitive primitive, std::uint32_t first, std::uint32_t count,
                     std::vector<std::uint32_t>& out) {
    const auto tri = [&out, first](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.insert(out.end(), {first + a, first + b, first + c});
    };
    switch (primitive) {
    case MeshPrimitive::Triangles:
        for (std::uint32_t i = 0; i + 2 < count; i += 3) {
            tri(i, i + 1, i + 2);
        }
        break;
    case MeshPrimitive::TriangleStrip:
        // Every second triangle of a strip has its first two corners swapped so that all wind the
        // same way, which face culling depends on. Five vertices give 0 1 2, then 2 1 3, then 2 3
        // 4.
        for (std::uint32_t i = 0; i + 2 < count; ++i) {
            i % 2 == 0 ? tri(i, i + 1, i + 2) : tri(i + 1, i, i + 2);
        }
        break;
    case MeshPrimitive::TriangleFan:
        for (std::uint32_t i = 1; i + 1 < count; ++i) {
            tri(0, i, i + 1);
        }
        break;
    case MeshPrimitive::Quads:
        // Each quad is split along the diagonal from its second to its fourth corner, and both
        // halves keep the quad's winding: corners 0 1 2 3 become 0 1 3 and 1 2 3.
        for (std::uint32_t i = 0; i + 3 < count; i += 4) {
            tri(i, i + 1, i + 3);
            tri(i + 1, i + 2, i + 3);
        }
        break;
    }
}

namespace {
// --- Immediate geometry ---
void setStreamLayout() {
    // The vertex array being bound records these pointers together with the buffer bound to
    // GL_ARRAY_BUFFER, so both must be bound before this is called. The offsets follow the order
    // in which pushVertex writes: position at float 0, normal at 3, texture coordinates at 6,
    // colour at 8.
    const GLsizei stride = IMMEDIATE_FLOATS * sizeof(float);
    const auto at = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(floats * 4));
    };
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(ATTR_NORMAL);
    glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(ATTR_TEXCOORD);
    glVertexAttribPointer(ATTR_TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride, at(6));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, stride, at(8));
}

// Copies the current normal, texture coordinates and colour into the vertex, so a later change to
// them affects only the vertices that follow, as in GL's immediate mode.
void pushVertex(float x, float y, float z) {
    const CurrentAttributes& c = state().current;
    const float v[IMMEDIATE_FLOATS] = {x,
                                       y,
                                       z,
                                       c.normal[0],
                                       c.normal[1],
                                       c.normal[2],
                                       c.texCoord[0],
                                       c.texCoord[1],
                                       c.color[0],
                                       c.color[1],
                                       c.color[2],
                                       c.color[3]};
    state().immediate.insert(state().immediate.end(), v, v + IMMEDIATE_FLOATS);
}

// Draws vertices (IMMEDIATE_FLOATS each) as primitive through the stream buffer, with the
// uniforms the caller has prepared.
void drawStream(GLenum mode, const std::vector<float>& vertices) {
    // Nothing is bound or drawn for an empty list, which is what an incomplete primitive or a text
    // without set pixels comes to.
    if (vertices.empty()) {
        return;
    }
    glBindVertexArray(state().streamArray);
    // The GL_ARRAY_BUFFER binding is not part of a vertex array, and createMesh leaves a mesh's
    // buffer bound there. Without this line the upload below could overwrite that mesh's vertices.
    glBindBuffer(GL_ARRAY_BUFFER, state().streamBuffer);
    // New storage is given to the same buffer name each time, so the pointers recorded by
    // setStreamLayout still hold whatever the size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / IMMEDIATE_FLOATS));
    glBindVertexArray(0);
}

// Turns the gathered vertices into separate triangles, copying a vertex once for every triangle
// that uses it, since the stream is drawn without an index buffer. A single quad of 4 vertices
// becomes 6. The uniforms are prepared here, so the matrices and switches that count are those in
// force when the primitive ends, not when it began.
void endPrimitive() {
    State& s = state();
    s.inPrimitive = false;
    std::vector<std::uint32_t> order;
    appendTriangles(s.primitive, 0, static_cast<std::uint32_t>(s.immediate.size() / IMMEDIATE_FLOATS), order);
    s.triangles.clear();
    for (const std::uint32_t i : order) {
        const float* v = s.immediate.data() + i * IMMEDIATE_FLOATS;
        s.triangles.insert(s.triangles.end(), v, v + IMMEDIATE_FLOATS);
    }
    s.immediate.clear();
    prepareDraw();
    drawStream(GL_TRIANGLES, s.triangles);
}

// --- Meshes ---
std::vector<float> meshVertices(const Mesh& mesh) {
    const std::size_t n = mesh.vertexCount();
    // Interleaves eight floats per vertex: position, normal, texture coordinates. Attributes the
    // mesh lacks stay 0 in the buffer, but createMesh does not enable their arrays, so those zeros
    // are never drawn with.
    std::vector<float> v(n * 8, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy_n(mesh.positions.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                    v.begin() + static_cast<std::ptrdiff_t>(8 * i));
        if (!mesh.normals.empty()) {
            std::copy_n(mesh.normals.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                        v.begin() + static_cast<std::ptrdiff_t>(8 * i + 3));
        }
        if (!mesh.texCoords.empty()) {
            std::copy_n(mesh.texCoords.begin() + static_cast<std::ptrdiff_t>(2 * i), 2,
                        v.begin() + static_cast<std::ptrdiff_t>(8 * i + 6));
        }
    }
    return v;
}

// What the mesh's last vertex sent leaves as the current normal and texture coordinates.
void noteLastVertex(const Mesh& mesh, GpuMesh& gpu) {
    // Starts from the current attributes as a filler; drawMesh takes from last only what the mesh
    // carries itself.
    gpu.last = state().current;
    if (mesh.runs.empty() || mesh.indices.empty()) {
        return;
    }
    const MeshRun& run = mesh.runs.back();
    // Runs address the index list, not the vertices: the last place in the last run is looked up
    // there to find the vertex number.
    const std::uint32_t last = mesh.indices[run.first + run.count - 1];
    if (!mesh.normals.empty()) {
        std::copy_n(mesh.normals.begin() + 3 * last, 3, gpu.last.normal.begin());
    }
    if (!mesh.texCoords.empty()) {
        std::copy_n(mesh.texCoords.begin() + 2 * last, 2, gpu.last.texCoord.begin());
    }
}

// Converts all runs to one triangle list, so that a mesh of mixed primitives is drawn with a
// single call. The id returned is the mesh's place in State::meshes plus one, which leaves 0 free
// to mean no mesh.
MeshId createMesh(const Mesh& mesh) {
    GpuMesh gpu;
    std::vector<std::uint32_t> triangles;
    for (const MeshRun& run : mesh.runs) {
        std::vector<std::uint32_t> local;
        appendTriangles(run.primitive, 0, run.count, local);
        // Here k counts within the run, so the run's start is added before the vertex number is
        // read: with first 6, k 2 picks mesh.indices[8].
        for (const std::uint32_t k : local) {
            triangles.push_back(mesh.indices[run.first + k]);
        }
    }
    const std::vector<float> vertices = meshVertices(mesh);
    gpu.hasNormals = !mesh.normals.empty();
    gpu.hasTexCoords = !mesh.texCoords.empty();
    gpu.indexCount = static_cast<GLsizei>(triangles.size());
    noteLastVertex(mesh, gpu);
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    // Unlike the array buffer, the index buffer's binding is stored in the vertex array. It has to
    // be bound while the mesh's vertex array is, and drawMesh then needs to bind only the vertex
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    const auto at = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(floats * 4));
    };
    glEnableVertexAttribArray(ATTR_POSITION);
    // The stride of 32 bytes is the eight floats that meshVertices writes for each vertex.
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, 32, at(0));
    if (gpu.hasNormals) {
        glEnableVertexAttribArray(ATTR_NORMAL);
        glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, 32, at(3));
    }
    if (gpu.hasTexCoords) {
        glEnableVertexAttribArray(ATTR_TEXCOORD);
        glVertexAttribPointer(ATTR_TEXCOORD, 2, GL_FLOAT, GL_FALSE, 32, at(6));
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    state().meshes.push_back(gpu);
    return static_cast<MeshId>(state().meshes.size());
}

// Gives null for id 0, for an id past the end and for a mesh already released, whose slot has no
// vertex array. The pointer reaches into a vector, so it must not be kept across createMesh, which
// may move the elements.
GpuMesh* meshOf(MeshId id) {
    if (id == 0 || id > state().meshes.size() || state().meshes[id - 1].vertexArray == 0) {
        return nullptr;
    }
    return &state().meshes[id - 1];
}

void drawMesh(MeshId id) {
    GpuMesh* mesh = meshOf(id);
    if (mesh == nullptr) {
        return;
    }
    CurrentAttributes& c = state().current;
    // The attributes the mesh does not carry are the current ones, as in a display list.
    glVertexAttrib4fv(ATTR_COLOR, c.color.data());
    // GL reads these constant values wherever the bound vertex array has no array enabled for the
    // attribute. Meshes never enable the colour array, so they take the current colour.
    glVertexAttrib3fv(ATTR_NORMAL, c.normal.data());
    glVertexAttrib2fv(ATTR_TEXCOORD, c.texCoord.data());
    prepareDraw();
    glBindVertexArray(mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Geometry sent after the mesh sees the normal and texture coordinates of the mesh's last
    // vertex, as if its vertices had been sent one by one.
    c.normal = mesh->hasNormals ? mesh->last.normal : c.normal;
    c.texCoord = mesh->hasTexCoords ? mesh->last.texCoord : c.texCoord;
}

void releaseMesh(MeshId id) {
    GpuMesh* mesh = meshOf(id);
    if (mesh == nullptr) {
        return;
    }
    // The slot is emptied and not erased, because ids are positions in the vector: erasing it
    // would shift every later mesh to another id.
    glDeleteVertexArrays(1, &mesh->vertexArray);
    glDeleteBuffers(1, &mesh->vertices);
    glDeleteBuffers(1, &mesh->indices);
    *mesh = GpuMesh();
}

// --- Text ---
const BitmapFont& fontOf(RenderFont font) {
    switch (font) {
    case RenderFont::Fixed9By15: return BITMAP_9_BY_15;
    case RenderFont::Helvetica10: return BITMAP_HELVETICA_10;
    case RenderFont::Helvetica12: return BITMAP_HELVETICA_12;
    case RenderFont::Helvetica18: return BITMAP_HELVETICA_18;
    default: return BITMAP_TIMES_ROMAN_24;
    }
}

// The raster position of (x, y) in window coordinates with its depth, as glRasterPos2i sets it;
// false when it falls outside the view volume, and no glyph is then drawn.
bool rasterPosition(int x, int y, float* window) {
    const State& s = state();
    const float object[4] = {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f};
    float eye[4], clip[4];
    transformPoint(s.stacks.top(MatrixStack::ModelView), object, eye);
    transformPoint(s.stacks.top(MatrixStack::Projection), eye, clip);
    // Compared before dividing by w. A negative w always fails, as no number lies between -w and w
    // then, so points behind the eye never reach the division below.
    for (int k = 0; k < 3; ++k) {
        if (clip[k] < -clip[3] || clip[k] > clip[3]) {
            return false;
        }
    }
    // The viewport's scale and offset, as the driver applies them.
    for (int k = 0; k < 2; ++k) {
        // With a viewport 800 wide starting at 0, half is 400, and a clip x of 0.5 with w 1 lands
        // at 0.5 * 400 + 400 = 600.
        const float half = static_cast<float>(s.viewport[2 + k]) / 2;
        window[k] = clip[k] / clip[3] * half + (static_cast<float>(s.viewport[k]) + half);
    }
    // Takes depth from -1..1 to 0..1, GL's default depth range; addGlyphPoints reverses it.
    window[2] = clip[2] / clip[3] * 0.5f + 0.5f;
    return true;
}

// One point per set bit of a glyph drawn with its lower-left corner at window pixel (left, bottom).
void addGlyphPoints(const BitmapCall& call, int left, int bottom, float depth, std::vector<float>& points) {
    const int rowBytes = bitmapRowBytes(call.width);
    const int* view = state().viewport.data();
    const CurrentAttributes& c = state().current;
    for (int row = 0; row < call.height; ++row) {
        for (int col = 0; col < call.width; ++col) {
            // Bits run from the highest down, eight columns to a byte: column 9 is in the row's
            // second byte, shifted right by 6. Row 0 is the bottom one, as py grows with row.
            if ((call.bitmap[row * rowBytes + col / 8] >> (7 - col % 8) & 1) == 0) {
                continue;
            }
            // Aims at the pixel's centre, so that rounding cannot move the point to a neighbour.
            // In a viewport 800 wide starting at 0, pixel 0 goes to 0.5 / 800 * 2 - 1 = -0.99875.
            const float px =
                (static_cast<float>(left + col - view[0]) + 0.5f) / static_cast<float>(view[2]) * 2 - 1;
            const float py =
                (static_cast<float>(bottom + row - view[1]) + 0.5f) / static_cast<float>(view[3]) * 2 - 1;
            const float v[IMMEDIATE_FLOATS] = {px, py, depth * 2 - 1, 0,          0,          1,
                                               0,  0,  c.color[0],    c.color[1], c.color[2], c.color[3]};
            points.insert(points.end(), v, v + IMMEDIATE_FLOATS);
        }
    }
}

// Draws points given in clip coordinates, unlit and untextured: the program is handed identity
// matrices for them, and the next draw hands it the stacks' own again.
void drawWindowPoints(const std::vector<float>& points) {
    // Lighting and texturing are switched off in the saved bits only for this draw, so prepareDraw
    // sends switches that pass the vertex colour straight through. The other capabilities, such as
    // the depth test, apply to text as they stand.
    State& s = state();
    const unsigned capabilities = s.capabilities;
    s.capabilities &= ~(1u << static_cast<unsigned>(Capability::Lighting) |
                        1u << static_cast<unsigned>(Capability::Texture2D));
    prepareDraw();
    // The identities must be sent after prepareDraw, which would otherwise put the stacks'
    // matrices over them. They bypass the sent copies, so matricesSent is cleared to make the next
    // draw upload again even if no stack has changed.
    const Matrix4f identity = identityMatrix();
    glUniformMatrix4fv(s.shading.modelView, 1, GL_FALSE, identity.data());
    glUniformMatrix4fv(s.shading.projection, 1, GL_FALSE, identity.data());
    s.matricesSent = false;
    drawStream(GL_POINTS, points);
    s.capabilities = capabilities;
}

void drawText(RenderFont font, int x, int y, const char* text) {
    float raster[3];
    // Only the starting position is tested against the view volume. Text that begins inside and
    // runs out is still gathered, and text that begins outside is dropped whole.
    if (text == nullptr || !rasterPosition(x, y, raster)) {
        return;
    }
    std::vector<float> points;
    sendBitmapString(fontOf(font), text, [&](const BitmapCall& call) {
        if (call.bitmap != nullptr) {
            // Mesa places a bitmap a hair above its raster position before it truncates, so that a
            // position that arithmetic put just below a whole pixel still lands on that pixel.
            const int left = static_cast<int>(std::floor(raster[0] + BITMAP_EPSILON - call.xorig));
            const int bottom = static_cast<int>(std::floor(raster[1] + BITMAP_EPSILON - call.yorig));
            addGlyphPoints(call, left, bottom, raster[2], points);
        }
        // The position advances even when a call has no bitmap, so it still takes up its width. It
        // stays fractional; each glyph is rounded down separately, without adding up rounding
        // errors.
        raster[0] += call.xmove;
        raster[1] += call.ymove;
    });
    drawWindowPoints(points);
}
} // namespace

// Needs a current GL context, and must run before the first immediate draw or text. The buffer has
// no storage yet; drawStream supplies it.
void startDrawing() {
    glGenVertexArrays(1, &state().streamArray);
    glBindVertexArray(state().streamArray);
    glGenBuffers(1, &state().streamBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state().streamBuffer);
    setStreamLayout();
    glBindVertexArray(0);
}

// The entries reach everything through state(), so they hold no data of their own. Between begin
// and end the vertices only pile up in State::immediate; the GL work waits for end, and an end
// without a begin does nothing.
void fillDrawEntries(Renderer& r) {
    r.color = [](float red, float green, float blue, float alpha) {
        state().current.color = {red, green, blue, alpha};
    };
    r.begin = [](MeshPrimitive primitive) {
        state().primitive = primitive;
        state().inPrimitive = true;
        state().immediate.clear();
    };
    r.end = [] {
        if (state().inPrimitive) {
            endPrimitive();
        }
    };
    r.vertex = pushVertex;
    r.normal = [](float x, float y, float z) { state().current.normal = {x, y, z}; };
    r.texCoord = [](float s, float t) { state().current.texCoord = {s, t}; };
    // Borrows the immediate buffer that begin and end use, so it belongs outside such a pair. The
    // corners go round counterclockwise when x1 < x2 and y1 < y2, and they take the current
    // colour, normal and texture coordinates.
    r.rect = [](int x1, int y1, int x2, int y2) {
        state().primitive = MeshPrimitive::Quads;
        state().immediate.clear();
        pushVertex(static_cast<float>(x1), static_cast<float>(y1), 0.0f);
        pushVertex(static_cast<float>(x2), static_cast<float>(y1), 0.0f);
        pushVertex(static_cast<float>(x2), static_cast<float>(y2), 0.0f);
        pushVertex(static_cast<float>(x1), static_cast<float>(y2), 0.0f);
        endPrimitive();
    };
    r.createMesh = createMesh;
    r.drawMesh = drawMesh;
    r.releaseMesh = releaseMesh;
    r.drawText = drawText;
    r.textWidth = [](RenderFont font, const char* text) {
        return text == nullptr ? 0 : bitmapStringLength(fontOf(font), text);
    };
}

} // namespace webgl2
