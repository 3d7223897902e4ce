#pragma once
// A renderer that draws nothing and records every call made through the door, for tests that ask
// what the drawing sent rather than what it lit: which entries were called with which arguments,
// and the vertices that reached the pipeline, a mesh's as well as those sent one at a time. It
// keeps the matrices and the viewport as a driver would, so that the view volume sees the view.

#include "render/Renderer.h"

#include <string>
#include <vector>

namespace testsupport {

/// One call through the door: the entry's name and its numeric arguments in order (enums as
/// their values, a mesh or texture by its number; arrays of floats spelled out).
struct RecordedCall {
    std::string entry;
    std::vector<double> args;
};

/// The recorder's log, shared by every RecordingRenderer (the door's entries are plain functions).
struct RendererRecord {
    std::vector<RecordedCall> calls;
    /// Every vertex that reached the pipeline, in order: x, y, z in object coordinates.
    std::vector<float> vertices;
    /// The meshes made and not released, by number.
    std::vector<std::pair<MeshId, Mesh>> meshes;
    MeshId nextMesh = 1;
    int liveMeshes() const { return static_cast<int>(meshes.size()); }
    /// How many calls of the entry were made.
    int count(const std::string& entry) const;
    /// The calls of the entry, in order.
    std::vector<RecordedCall> callsOf(const std::string& entry) const;
};

/// Makes the recorder the current renderer for as long as it lives, with no calls and no vertices
/// logged, identity matrices and an empty viewport (the meshes made before stay made, as the
/// drawing's caches hold them); the renderer before is current again after.
class RecordingRenderer {
public:
    RecordingRenderer();
    ~RecordingRenderer();
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;

    RendererRecord& record();

private:
    const Renderer* previous;
};

} // namespace testsupport
