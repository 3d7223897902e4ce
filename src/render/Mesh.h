#pragma once
// A solid's geometry as a renderer uploads it once and draws it from then on: positions and
// normals side by side, and runs of indices into them, each run one primitive, in the order the
// vertices are sent. Plain data: it needs no GL to build or to compare.

#include <cstdint>
#include <vector>

/// How a run of indices is assembled into faces.
enum class MeshPrimitive {
    Triangles,     ///< every three indices a triangle
    TriangleStrip, ///< each index after the first two closes a triangle with the two before it
    TriangleFan,   ///< each index after the first two closes a triangle with the first and the one before
    Quads,         ///< every four indices a quadrilateral
};

/// One primitive of a mesh: count indices of Mesh::indices from first on.
struct MeshRun {
    MeshPrimitive primitive = MeshPrimitive::Triangles;
    std::uint32_t first = 0; ///< index into Mesh::indices of the run's first index
    std::uint32_t count = 0; ///< how many indices the run sends
};

/// Vertices with a normal each, and the runs that draw them.
struct Mesh {
    std::vector<float> positions;       ///< x, y, z of each vertex, in object units
    std::vector<float> normals;         ///< x, y, z of each vertex's normal, unit length (empty: none sent)
    std::vector<std::uint32_t> indices; ///< vertex numbers, in the order the runs send them
    std::vector<MeshRun> runs;          ///< the primitives, drawn in this order
    /// s, t of each vertex's texture coordinates; empty when the mesh has none (added after the
    /// other fields, so that a mesh written as {positions, normals, indices, runs} has none).
    std::vector<float> texCoords;

    /// How many vertices the mesh holds.
    std::size_t vertexCount() const { return positions.size() / 3; }
};
