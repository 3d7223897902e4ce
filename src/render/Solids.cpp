// The solids' tables and tessellation follow freeglut 3.4 (fg_geometry.c), whose notice follows:
//
// Copyright (c) 1999-2000 Pawel W. Olszta. All Rights Reserved.
// Written by Pawel W. Olszta, <olszta@sourceforge.net>
//
// Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
// associated documentation files (the "Software"), to deal in the Software without restriction,
// including without limitation the rights to use, copy, modify, merge, publish, distribute,
// sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is
// furnished to do so, subject to the following conditions:
//
// The above copyright notice and this permission notice shall be included in all copies or
// substantial portions of the Software.
//
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT
// NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
// NONINFRINGEMENT. IN NO EVENT SHALL PAWEL W. OLSZTA BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
// LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN
// CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
//
// Except as contained in this notice, the name of Pawel W. Olszta shall not be used in advertising
// or otherwise to promote the sale, use or other dealings in this Software without prior written
// authorization from Pawel W. Olszta.

#include "render/Solids.h"

#include <cmath>
#include <cstdlib>

namespace {

/// pi as C's M_PI, which the circle tables round to a float.
constexpr double CIRCLE_PI = 3.14159265358979323846;

/// Sines and cosines of n + 1 equal steps round a circle (half a circle with halfCircle), the
/// last entry closing the loop; a negative n runs the other way round.
struct CircleTable {
    std::vector<float> sin;
    std::vector<float> cos;
};

// The step is a float and so is the step times i, but the sine and cosine of that float are taken
// in double and only then rounded to float: std::sin of a float would be sinf, which differs by
// one unit in the last place at some angles, and that moves a pixel.
CircleTable circleTable(int n, bool halfCircle) {
    const int size = std::abs(n);
    const float angle = static_cast<float>(halfCircle ? 1 : 2) * static_cast<float>(CIRCLE_PI) /
                        static_cast<float>(n == 0 ? 1 : n);
    CircleTable t;
    t.sin.resize(static_cast<size_t>(size) + 1);
    t.cos.resize(static_cast<size_t>(size) + 1);
    t.sin[0] = 0.0f;
    t.cos[0] = 1.0f;
    for (int i = 1; i < size; ++i) {
        const double a = static_cast<double>(angle * static_cast<float>(i));
        t.sin[static_cast<size_t>(i)] = static_cast<float>(std::sin(a));
        t.cos[static_cast<size_t>(i)] = static_cast<float>(std::cos(a));
    }
    t.sin[static_cast<size_t>(size)] = halfCircle ? 0.0f : t.sin[0];
    t.cos[static_cast<size_t>(size)] = halfCircle ? -1.0f : t.cos[0];
    return t;
}

void addVertex(Mesh& mesh, float x, float y, float z, float nx, float ny, float nz) {
    mesh.positions.insert(mesh.positions.end(), {x, y, z});
    mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
}

/// The sphere's vertices: the north pole, the rings of slices vertices from north to south, the
/// south pole. Every product is a float product, as the tessellation computes it.
void addSphereVertices(Mesh& mesh, float radius, int slices, int stacks) {
    const CircleTable around = circleTable(-slices, false);
    const CircleTable down = circleTable(stacks, true);
    addVertex(mesh, 0.0f, 0.0f, radius, 0.0f, 0.0f, 1.0f);
    for (size_t i = 1; i < static_cast<size_t>(stacks); ++i) {
        for (size_t j = 0; j < static_cast<size_t>(slices); ++j) {
            const float x = around.cos[j] * down.sin[i];
            const float y = around.sin[j] * down.sin[i];
            const float z = down.cos[i];
            addVertex(mesh, x * radius, y * radius, z * radius, x, y, z);
        }
    }
    addVertex(mesh, 0.0f, 0.0f, -radius, 0.0f, 0.0f, -1.0f);
}

/// One triangle strip of the sphere: for each slice and then the first again, the vertex of the
/// lower ring (or the south pole) before the vertex of the upper ring (or the north pole).
void addSphereStrip(Mesh& mesh, std::uint32_t slices, std::uint32_t lower, std::uint32_t upper,
                    bool lowerIsPole, bool upperIsPole) {
    MeshRun run{MeshPrimitive::TriangleStrip, static_cast<std::uint32_t>(mesh.indices.size()),
                (slices + 1) * 2};
    for (std::uint32_t j = 0; j <= slices; ++j) {
        const std::uint32_t k = j == slices ? 0 : j;
        mesh.indices.push_back(lowerIsPole ? lower : lower + k);
        mesh.indices.push_back(upperIsPole ? upper : upper + k);
    }
    mesh.runs.push_back(run);
}

} // namespace

Mesh solidSphere(double radius, int slices, int stacks) {
    Mesh mesh;
    if (slices < 1 || stacks < 2) {
        return mesh;
    }
    addSphereVertices(mesh, static_cast<float>(radius), slices, stacks);
    const auto n = static_cast<std::uint32_t>(slices);
    const auto southPole = static_cast<std::uint32_t>(mesh.vertexCount() - 1);
    // The cap round the north pole, the bands between the rings, the cap round the south pole.
    addSphereStrip(mesh, n, 1, 0, false, true);
    for (std::uint32_t ring = 0; ring + 2 < static_cast<std::uint32_t>(stacks); ++ring) {
        addSphereStrip(mesh, n, 1 + (ring + 1) * n, 1 + ring * n, false, false);
    }
    addSphereStrip(mesh, n, southPole, 1 + (static_cast<std::uint32_t>(stacks) - 2) * n, true, false);
    return mesh;
}

namespace {

/// The unit cube's corners.
constexpr float CUBE_CORNERS[8][3] = {{.5f, .5f, .5f},   {-.5f, .5f, .5f},  {-.5f, -.5f, .5f},
                                      {.5f, -.5f, .5f},  {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                                      {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}};
/// Each face's normal.
constexpr float CUBE_NORMALS[6][3] = {{0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.0f},
                                      {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
/// Each face's corners, counter-clockwise seen from outside.
constexpr int CUBE_FACES[6][4] = {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 1},
                                  {1, 6, 7, 2}, {7, 4, 3, 2}, {4, 7, 6, 5}};
/// A face's two triangles, as corners of the face.
constexpr int QUAD_TRIANGLES[6] = {0, 1, 2, 0, 2, 3};

} // namespace

Mesh solidCube(double size) {
    const auto s = static_cast<float>(size);
    Mesh mesh;
    for (std::uint32_t face = 0; face < 6; ++face) {
        const float* n = CUBE_NORMALS[face];
        for (const int corner : CUBE_FACES[face]) {
            const float* p = CUBE_CORNERS[corner];
            // The unit cube's corners are sent as they are; any other size multiplies them in float.
            if (s == 1.0f) {
                addVertex(mesh, p[0], p[1], p[2], n[0], n[1], n[2]);
            } else {
                addVertex(mesh, s * p[0], s * p[1], s * p[2], n[0], n[1], n[2]);
            }
        }
        for (const int corner : QUAD_TRIANGLES) {
            mesh.indices.push_back(face * 4 + static_cast<std::uint32_t>(corner));
        }
    }
    mesh.runs.push_back({MeshPrimitive::Triangles, 0, static_cast<std::uint32_t>(mesh.indices.size())});
    return mesh;
}

namespace {

/// The icosahedron's corners, at unit distance from its centre.
constexpr float ICOSAHEDRON_CORNERS[12][3] = {
    {1.0f, 0.0f, 0.0f},
    {0.447213595500f, 0.894427191000f, 0.0f},
    {0.447213595500f, 0.276393202252f, 0.850650808354f},
    {0.447213595500f, -0.723606797748f, 0.525731112119f},
    {0.447213595500f, -0.723606797748f, -0.525731112119f},
    {0.447213595500f, 0.276393202252f, -0.850650808354f},
    {-0.447213595500f, -0.894427191000f, 0.0f},
    {-0.447213595500f, -0.276393202252f, 0.850650808354f},
    {-0.447213595500f, 0.723606797748f, 0.525731112119f},
    {-0.447213595500f, 0.723606797748f, -0.525731112119f},
    {-0.447213595500f, -0.276393202252f, -0.850650808354f},
    {-1.0f, 0.0f, 0.0f},
};
/// Each face's normal.
constexpr float ICOSAHEDRON_NORMALS[20][3] = {
    {0.760845213037948f, 0.470228201835026f, 0.341640786498800f},
    {0.760845213036861f, -0.179611190632978f, 0.552786404500000f},
    {0.760845213033849f, -0.581234022404097f, 0.0f},
    {0.760845213036861f, -0.179611190632978f, -0.552786404500000f},
    {0.760845213037948f, 0.470228201835026f, -0.341640786498800f},
    {0.179611190628666f, 0.760845213037948f, 0.552786404498399f},
    {0.179611190634277f, -0.290617011204044f, 0.894427191000000f},
    {0.179611190633958f, -0.940456403667806f, 0.0f},
    {0.179611190634278f, -0.290617011204044f, -0.894427191000000f},
    {0.179611190628666f, 0.760845213037948f, -0.552786404498399f},
    {-0.179611190633958f, 0.940456403667806f, 0.0f},
    {-0.179611190634277f, 0.290617011204044f, 0.894427191000000f},
    {-0.179611190628666f, -0.760845213037948f, 0.552786404498399f},
    {-0.179611190628666f, -0.760845213037948f, -0.552786404498399f},
    {-0.179611190634277f, 0.290617011204044f, -0.894427191000000f},
    {-0.760845213036861f, 0.179611190632978f, -0.552786404500000f},
    {-0.760845213033849f, 0.581234022404097f, 0.0f},
    {-0.760845213036861f, 0.179611190632978f, 0.552786404500000f},
    {-0.760845213037948f, -0.470228201835026f, 0.341640786498800f},
    {-0.760845213037948f, -0.470228201835026f, -0.341640786498800f},
};
/// Each face's corners, counter-clockwise seen from outside.
constexpr int ICOSAHEDRON_FACES[20][3] = {{0, 1, 2},   {0, 2, 3},  {0, 3, 4},  {0, 4, 5},  {0, 5, 1},
                                          {1, 8, 2},   {2, 7, 3},  {3, 6, 4},  {4, 10, 5}, {5, 9, 1},
                                          {1, 9, 8},   {2, 8, 7},  {3, 7, 6},  {4, 6, 10}, {5, 10, 9},
                                          {11, 9, 10}, {11, 8, 9}, {11, 7, 8}, {11, 6, 7}, {11, 10, 6}};

} // namespace

Mesh solidIcosahedron() {
    Mesh mesh;
    for (size_t face = 0; face < 20; ++face) {
        const float* n = ICOSAHEDRON_NORMALS[face];
        for (const int corner : ICOSAHEDRON_FACES[face]) {
            const float* p = ICOSAHEDRON_CORNERS[corner];
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertexCount()));
            addVertex(mesh, p[0], p[1], p[2], n[0], n[1], n[2]);
        }
    }
    mesh.runs.push_back({MeshPrimitive::Triangles, 0, static_cast<std::uint32_t>(mesh.indices.size())});
    return mesh;
}
