/*
 * Builds a table of captureless entry functions that log what the drawing sends instead of passing
 * it to GL. Each command appends its name and numbers to one file-wide log; matrix and viewport
 * commands also update state held here, which the getters hand back. Meshes are copied into the
 * log when created, so that drawing one later can list its vertices. Constructing a
 * RecordingRenderer clears calls, vertices, matrices and viewport before installing the table, and
 * destroying it reinstates the renderer found at construction. Since the log is shared, a nested
 * recorder wipes what the outer one had gathered.
 */
#include "support/RecordingRenderer.h"

#include "render/MatrixStacks.h"

#include <algorithm>
#include <initializer_list>

namespace testsupport {

namespace {
RendererRecord log;
// The matrices and the viewport as a driver would hold them, so that what asks for them (the view
// volume) sees the view the test set up.
MatrixStacks matrices;
int viewportNow[4] = {0, 0, 0, 0};

// Floats are widened to double unchanged, so a logged 0.1f equals double(0.1f) but not the literal
// 0.1. Integers need an explicit double() at the call, as a braced list refuses the narrowing from
// int.
void note(const char* entry, std::initializer_list<double> args) { log.calls.push_back({entry, args}); }

// Goes through int so that scoped enums, which do not convert implicitly, can be logged by value.
template <typename E> double n(E value) { return static_cast<double>(static_cast<int>(value)); }

// Logs the head values first, then count floats read from values, which must hold at least that
// many. A light call with four components thus has six arguments: light, parameter, then the four.
void noteArray(const char* entry, std::initializer_list<double> head, const float* values, int count) {
    RecordedCall call{entry, head};
    for (int k = 0; k < count; ++k) {
        call.args.push_back(values[k]);
    }
    log.calls.push_back(call);
}

// Resolves each run through the index list, so a vertex used by several triangles is logged once
// per use. Index 2 copies positions 6, 7 and 8. A run reaching past the index list is cut off at
// its end, but each index must name a whole x, y, z triple in positions. The current matrix is not
// applied.
void addMeshVertices(const Mesh& mesh) {
    for (const MeshRun& run : mesh.runs) {
        for (std::uint32_t k = run.first; k < run.first + run.count && k < mesh.indices.size(); ++k) {
            const std::size_t v = mesh.indices[k];
            log.vertices.insert(log.vertices.end(), mesh.positions.begin() + static_cast<long>(3 * v),
                                mesh.positions.begin() + static_cast<long>(3 * v + 3));
        }
    }
}

Renderer makeRecorder() {
    Renderer r;
    r.matrixMode = [](MatrixStack s) {
        note("matrixMode", {n(s)});
        matrices.select(s);
    };
    r.loadIdentity = [] {
        note("loadIdentity", {});
        matrices.loadIdentity();
    };
    r.pushMatrix = [] {
        note("pushMatrix", {});
        matrices.push();
    };
    r.popMatrix = [] {
        note("popMatrix", {});
        matrices.pop();
    };
    r.multMatrix = [](const float* m) {
        noteArray("multMatrix", {}, m, 16);
        matrices.multiply(m);
    };
    r.translate = [](float x, float y, float z) {
        note("translate", {x, y, z});
        matrices.translate(x, y, z);
    };
    r.rotate = [](float a, float x, float y, float z) {
        note("rotate", {a, x, y, z});
        matrices.rotate(a, x, y, z);
    };
    r.scale = [](float x, float y, float z) {
        note("scale", {x, y, z});
        matrices.scale(x, y, z);
    };
    // The two getters leave no entry in the log, so code that asks for the view does not change
    // the call counts a test checks.
    r.getMatrix = [](MatrixStack s, float* out) { std::copy(matrices.top(s).begin(), matrices.top(s).end(), out); };
    r.getViewport = [](int* out) { std::copy(viewportNow, viewportNow + 4, out); };
    r.lookAt = [](double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                  double uz) {
        note("lookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
        matrices.lookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz);
    };
    r.perspective = [](double f, double a, double zn, double zf) {
        note("perspective", {f, a, zn, zf});
        matrices.perspective(f, a, zn, zf);
    };
    r.ortho = [](double l, double rt, double b, double t, double zn, double zf) {
        note("ortho", {l, rt, b, t, zn, zf});
        matrices.ortho(l, rt, b, t, zn, zf);
    };
    r.viewport = [](int x, int y, int w, int h) {
        note("viewport", {double(x), double(y), double(w), double(h)});
        const int v[4] = {x, y, w, h};
        std::copy(v, v + 4, viewportNow);
    };
    // A spot direction has only three components in GL; reading a fourth could run past the
    // caller's array.
    r.light = [](int light, LightParameter p, const float* v) {
        noteArray("light", {double(light), n(p)}, v, p == LightParameter::SpotDirection ? 3 : 4);
    };
    r.lightScalar = [](int light, LightScalar p, float v) { note("lightScalar", {double(light), n(p), v}); };
    r.lightModelAmbient = [](const float* v) { noteArray("lightModelAmbient", {}, v, 4); };
    r.material = [](LightParameter p, const float* v) { noteArray("material", {n(p)}, v, 4); };
    r.materialScalar = [](LightScalar p, float v) { note("materialScalar", {n(p), v}); };
    r.color = [](float red, float g, float b, float a) { note("color", {red, g, b, a}); };
    r.begin = [](MeshPrimitive p) { note("begin", {n(p)}); };
    r.end = [] { note("end", {}); };
    // Goes into both lists: as a call, and as coordinates beside those that drawMesh adds.
    r.vertex = [](float x, float y, float z) {
        note("vertex", {x, y, z});
        log.vertices.insert(log.vertices.end(), {x, y, z});
    };
    r.normal = [](float x, float y, float z) { note("normal", {x, y, z}); };
    r.texCoord = [](float s, float t) { note("texCoord", {s, t}); };
    r.rect = [](int x1, int y1, int x2, int y2) {
        note("rect", {double(x1), double(y1), double(x2), double(y2)});
    };
    // The log keeps its own copy under a fresh number. Numbers start at 1 and are not reused after
    // a release, nor restarted by a new RecordingRenderer, so an id held in a cache cannot come to
    // mean another mesh.
    r.createMesh = [](const Mesh& mesh) {
        const MeshId id = log.nextMesh++;
        log.meshes.emplace_back(id, mesh);
        note("createMesh", {double(id)});
        return id;
    };
    // Logs one drawMesh call however many vertices the mesh has; these go to the vertex list and
    // do not count as "vertex" calls. An id with no kept mesh is logged but adds no vertices.
    r.drawMesh = [](MeshId id) {
        note("drawMesh", {double(id)});
        for (const auto& kept : log.meshes) {
            if (kept.first == id) {
                addMeshVertices(kept.second);
            }
        }
    };
    // The call is logged even when no kept mesh has this id, in which case nothing is erased.
    r.releaseMesh = [](MeshId id) {
        note("releaseMesh", {double(id)});
        log.meshes.erase(std::remove_if(log.meshes.begin(), log.meshes.end(),
                                        [id](const auto& kept) { return kept.first == id; }),
                         log.meshes.end());
    };
    r.bindTexture = [](TextureId t) { note("bindTexture", {double(t)}); };
    r.textureMode = [](TextureMode m) { note("textureMode", {n(m)}); };
    r.enable = [](Capability c) { note("enable", {n(c)}); };
    r.disable = [](Capability c) { note("disable", {n(c)}); };
    r.depthFunc = [](Compare c) { note("depthFunc", {n(c)}); };
    r.depthMask = [](bool w) { note("depthMask", {double(w)}); };
    r.stencilFunc = [](Compare c, int ref, unsigned mask) {
        note("stencilFunc", {n(c), double(ref), double(mask)});
    };
    r.stencilOp = [](StencilAction a, StencilAction b, StencilAction c) {
        note("stencilOp", {n(a), n(b), n(c)});
    };
    r.blendFunc = [](BlendFactor s, BlendFactor d) { note("blendFunc", {n(s), n(d)}); };
    r.colorMask = [](bool red, bool g, bool b, bool a) {
        note("colorMask", {double(red), double(g), double(b), double(a)});
    };
    r.scissor = [](int x, int y, int w, int h) {
        note("scissor", {double(x), double(y), double(w), double(h)});
    };
    r.clear = [](unsigned bits) { note("clear", {double(bits)}); };
    // Only the font and position are logged; the text itself is dropped, as arguments are numbers.
    r.drawText = [](RenderFont f, int x, int y, const char*) {
        note("drawText", {n(f), double(x), double(y)});
    };
    return r;
}

// Built on first use and kept until the process ends, so the pointer a nested RecordingRenderer
// stores as its previous renderer stays valid.
const Renderer& recorder() {
    static const Renderer kept = makeRecorder();
    return kept;
}
} // namespace

int RendererRecord::count(const std::string& entry) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.entry == entry; }));
}

// Returns copies, which survive the clearing done by the next RecordingRenderer, unlike references
// into the log.
std::vector<RecordedCall> RendererRecord::callsOf(const std::string& entry) const {
    std::vector<RecordedCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const RecordedCall& c) { return c.entry == entry; });
    return out;
}

// The current renderer must be noted before useRenderer replaces it, or the destructor would
// reinstate the recorder itself.
RecordingRenderer::RecordingRenderer() : previous(&renderer()) {
    // The meshes made stay made, as a driver's would: the drawing's caches still hold them.
    log.calls.clear();
    log.vertices.clear();
    matrices = MatrixStacks();
    std::fill(viewportNow, viewportNow + 4, 0);
    useRenderer(recorder());
}

// Recorders must end in the reverse order of their making, since each puts back the one it found.
// The log is left as it stands.
RecordingRenderer::~RecordingRenderer() { useRenderer(*previous); }

RendererRecord& RecordingRenderer::record() { return log; }

} // namespace testsupport
