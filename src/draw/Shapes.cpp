#include "draw/Shapes.h"

#include "base/Utilities.h"
#include "draw/MeshCache.h"
#include "render/Renderer.h"
#include "render/Solids.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

const RGBAcolor SPEC_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

int coarsestLevel = DETAIL_LEVELS - 1;

/// The faceted shell of a unit radius: the same for every sphere, scaled where it is drawn.
void drawShell() {
    static MeshCache<int> shell;
    shell.draw(0, [] { return solidIcosahedron(); });
}

} // namespace

int detailLevel(double pixelRadius) {
    int level = 0;
    while (level < coarsestLevel && pixelRadius < DETAIL_PIXELS[level]) {
        ++level;
    }
    return level;
}

void limitDetail(int coarsest) { coarsestLevel = std::max(0, std::min(coarsest, DETAIL_LEVELS - 1)); }

void drawSphere(double radius, int level) {
    if (level <= 0 || level >= DETAIL_LEVELS) {
        // The sphere's vertices are radius times the unit sphere's, computed by the tessellation:
        // a list per radius keeps them exactly, where scaling one unit sphere would round them anew.
        static MeshCache<double> spheres;
        spheres.draw(radius, [radius] { return solidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS); });
        return;
    }
    // A coarse sphere covers a few pixels, where that rounding never shows: one unit sphere per
    // level serves every radius (the normals are renormalised, GL_NORMALIZE being on).
    static MeshCache<int> coarse;
    const float r = static_cast<float>(radius);
    renderer().pushMatrix();
    renderer().scale(r, r, r);
    coarse.draw(level,
                [level] { return solidSphere(1.0, DETAIL_DIVISIONS[level], DETAIL_DIVISIONS[level]); });
    renderer().popMatrix();
}

double sphereListScale(double radius, int level) {
    return level <= 0 || level >= DETAIL_LEVELS ? 1.0 : radius;
}

void drawShelledSphere(double radius, int level) {
    drawSphere(radius, level);
    drawShellOf(radius);
}

void drawShellOf(double radius) {
    if (getVersion() > 2) {
        const float k = static_cast<float>(SHELL_SCALE * radius);
        renderer().pushMatrix();
        renderer().scale(k, k, k);
        drawShell();
        renderer().popMatrix();
    }
}

namespace {
// Each vertex once, in the order the mesh's runs first send it: the runs repeat a vertex for every
// face that holds it. An open-addressed table of the vertices' bit patterns finds the repeats.
std::vector<float> distinctVertices(const Mesh& mesh) {
    using Bits = std::array<std::uint32_t, 3>;
    std::size_t size = 16;
    while (size < 2 * mesh.indices.size()) {
        size *= 2;
    }
    std::vector<Bits> table(size);
    std::vector<bool> used(size, false);
    std::vector<float> out;
    for (const MeshRun& run : mesh.runs) {
        for (std::uint32_t k = run.first; k < run.first + run.count && k < mesh.indices.size(); ++k) {
            const std::size_t v = mesh.indices[k];
            // A zero of either sign comes out as +0, as the position read back through texture
            // coordinates generated from it always did.
            const float p[3] = {mesh.positions[3 * v] + 0.0f, mesh.positions[3 * v + 1] + 0.0f,
                                mesh.positions[3 * v + 2] + 0.0f};
            Bits bits;
            std::memcpy(bits.data(), p, sizeof bits);
            std::size_t slot = (bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u) & (size - 1);
            while (used[slot] && table[slot] != bits) {
                slot = (slot + 1) & (size - 1);
            }
            if (!used[slot]) {
                used[slot] = true;
                table[slot] = bits;
                out.insert(out.end(), p, p + 3);
            }
        }
    }
    return out;
}
} // namespace

std::vector<float> sphereVertices(double radius, int level) {
    if (level <= 0 || level >= DETAIL_LEVELS) {
        return distinctVertices(solidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS));
    }
    // A coarse level is one unit sphere for every radius: made once.
    static std::vector<float> coarse[DETAIL_LEVELS];
    std::vector<float>& unit = coarse[level];
    if (unit.empty()) {
        unit = distinctVertices(solidSphere(1.0, DETAIL_DIVISIONS[level], DETAIL_DIVISIONS[level]));
    }
    return unit;
}

void setSurfaceMaterial(const RGBAcolor& color) {
    constexpr float SHININESS = 50.0f;
    const Renderer& r = renderer();
    r.material(LightParameter::AmbientAndDiffuse, color);
    r.material(LightParameter::Specular, SPEC_COLOR);
    r.materialScalar(LightScalar::Shininess, SHININESS);
}
