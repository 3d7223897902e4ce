#include "draw/Shapes.h"

#include "base/Utilities.h"
#include "draw/DisplayLists.h"
#include "render/Renderer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

const RGBAcolor SPEC_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

int coarsestLevel = DETAIL_LEVELS - 1;

/// The faceted shell of a unit radius: the same for every sphere, scaled where it is drawn.
void drawShell() {
    static ListCache<int> shell;
    shell.call(0, [] { glutSolidIcosahedron(); });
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
        static ListCache<double> spheres;
        spheres.call(radius, [radius] { glutSolidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS); });
        return;
    }
    // A coarse sphere covers a few pixels, where that rounding never shows: one unit sphere per
    // level serves every radius (the normals are renormalised, GL_NORMALIZE being on).
    static ListCache<int> coarse;
    const float r = static_cast<float>(radius);
    renderer().pushMatrix();
    renderer().scale(r, r, r);
    coarse.call(level, [level] { glutSolidSphere(1.0, DETAIL_DIVISIONS[level], DETAIL_DIVISIONS[level]); });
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
/// Floats of one vertex in GL_3D_COLOR_TEXTURE feedback: position, colour, texture coordinates.
constexpr int FEEDBACK_VERTEX_FLOATS = 3 + 4 + 4;

// Runs draw in feedback mode into buffer; the number of floats written, or -1 when they overflow it.
template <typename Draw> int feedback(std::vector<float>& buffer, Draw draw) {
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    return glRenderMode(GL_RENDER);
}

// The texture coordinates of each vertex in a feedback buffer, which the generation made its
// object coordinates.
std::vector<float> texturePositions(const std::vector<float>& buffer, int used) {
    std::vector<float> out;
    int k = 0;
    while (k < used) {
        const int token = static_cast<int>(buffer[static_cast<std::size_t>(k++)]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN) {
            count = static_cast<int>(buffer[static_cast<std::size_t>(k++)]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            count = 1;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++k;
        }
        for (int v = 0; v < count && k + FEEDBACK_VERTEX_FLOATS <= used; ++v, k += FEEDBACK_VERTEX_FLOATS) {
            const float* t = &buffer[static_cast<std::size_t>(k + 7)];
            out.insert(out.end(), {t[0], t[1], t[2]});
        }
    }
    return out;
}

// Texture coordinates s, t, r generated as the object's x, y and z, under identity matrices and
// a projection that clips nothing, with no face culled.
void beginPositionCapture() {
    constexpr float TEXGEN_PLANES[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    constexpr GLenum COORDS[3] = {GL_S, GL_T, GL_R};
    constexpr GLenum GENS[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
    /// Half-size of the box kept by the projection, in world units.
    constexpr double REACH = 1e7;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
    for (int c = 0; c < 3; ++c) {
        glTexGeni(COORDS[c], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(COORDS[c], GL_OBJECT_PLANE, TEXGEN_PLANES[c]);
        glEnable(GENS[c]);
    }
    // Texture coordinates come out only where a unit really textures: a complete texture of one
    // texel, made once, is bound for the read back.
    glBindTexture(GL_TEXTURE_2D, helperTexture());
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    const GLenum modes[3] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
    for (const GLenum mode : modes) {
        glMatrixMode(mode);
        glPushMatrix();
        glLoadIdentity();
    }
    glMatrixMode(GL_PROJECTION);
    glOrtho(-REACH, REACH, -REACH, REACH, -REACH, REACH);
    glMatrixMode(GL_MODELVIEW);
}

void endPositionCapture() {
    const GLenum modes[3] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
    for (const GLenum mode : modes) {
        glMatrixMode(mode);
        glPopMatrix();
    }
    glPopAttrib();
}
} // namespace

namespace {
// Each vertex once, in the order first met: the feedback repeats a vertex for every triangle that
// holds it. An open-addressed table of the vertices' bit patterns finds the repeats.
std::vector<float> distinctVertices(const std::vector<float>& positions) {
    using Bits = std::array<std::uint32_t, 3>;
    const std::size_t count = positions.size() / 3;
    std::size_t size = 16;
    while (size < 2 * count) {
        size *= 2;
    }
    std::vector<Bits> table(size);
    std::vector<bool> used(size, false);
    std::vector<float> out;
    for (std::size_t k = 0; k < count; ++k) {
        Bits bits;
        std::memcpy(bits.data(), &positions[3 * k], sizeof bits);
        std::size_t slot = (bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u) & (size - 1);
        while (used[slot] && table[slot] != bits) {
            slot = (slot + 1) & (size - 1);
        }
        if (!used[slot]) {
            used[slot] = true;
            table[slot] = bits;
            out.insert(out.end(), &positions[3 * k], &positions[3 * k] + 3);
        }
    }
    return out;
}

// The read back itself.
std::vector<float> readSphereVertices(double radius, int level) {
    /// Floats of the first buffer tried: enough for a full-detail sphere.
    constexpr std::size_t FIRST_BUFFER = 1u << 16;
    /// Largest buffer tried, in floats.
    constexpr std::size_t LAST_BUFFER = 1u << 22;
    beginPositionCapture();
    std::vector<float> buffer(FIRST_BUFFER);
    int used = feedback(buffer, [&] { drawSphere(radius, level); });
    while (used < 0 && buffer.size() < LAST_BUFFER) {
        buffer.resize(buffer.size() * 4);
        used = feedback(buffer, [&] { drawSphere(radius, level); });
    }
    endPositionCapture();
    return used < 0 ? std::vector<float>() : distinctVertices(texturePositions(buffer, used));
}
} // namespace

std::vector<float> sphereVertices(double radius, int level) {
    // Feedback cannot start inside another feedback or a selection.
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) {
        return {};
    }
    if (level <= 0 || level >= DETAIL_LEVELS) {
        return readSphereVertices(radius, 0);
    }
    // A coarse level is one unit sphere for every radius: read once.
    static std::vector<float> coarse[DETAIL_LEVELS];
    std::vector<float>& unit = coarse[level];
    if (unit.empty()) {
        unit = readSphereVertices(radius, level);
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
