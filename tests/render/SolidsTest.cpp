// Our solids against freeglut's own, read back through feedback: each shape is drawn once by
// freeglut and once from our mesh, in its run order, and the two feedback buffers must match bit
// for bit. Texture coordinates carry the exact inputs: object-linear texgen copies each vertex's
// object x, y, z into s, t, r, and normal-map texgen under an identity model-view copies its
// normal (times the identity's ones and zeros, which no rounding touches).

#include "render/Solids.h"

#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Windows' GL header stops at GL 1.1; normal-map texgen came with 1.3.
#ifndef GL_NORMAL_MAP
#define GL_NORMAL_MAP 0x8511
#endif

namespace {

/// What the texture coordinates carry in a capture.
enum class Carried { Positions, Normals };

GLenum glPrimitive(MeshPrimitive primitive) {
    switch (primitive) {
    case MeshPrimitive::Triangles: return GL_TRIANGLES;
    case MeshPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case MeshPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
    case MeshPrimitive::Quads: return GL_QUADS;
    }
    return GL_POINTS;
}

/// Sends the mesh as a renderer would: each run one primitive, a normal before each vertex.
void sendMesh(const Mesh& mesh) {
    for (const MeshRun& run : mesh.runs) {
        glBegin(glPrimitive(run.primitive));
        for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
            const std::uint32_t v = mesh.indices[k];
            glNormal3fv(&mesh.normals[3 * v]);
            glVertex3fv(&mesh.positions[3 * v]);
        }
        glEnd();
    }
}

void setTexgen(Carried carried) {
    const GLenum coords[3] = {GL_S, GL_T, GL_R};
    const GLenum enables[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
    for (int i = 0; i < 3; ++i) {
        GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        plane[i] = 1.0f;
        if (carried == Carried::Positions) {
            glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            glTexGenfv(coords[i], GL_OBJECT_PLANE, plane);
        } else {
            glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        }
        glEnable(enables[i]);
    }
}

/// The feedback (window position, colour, texture coordinates) of draw, every triangle of it
/// inside an orthographic view of half-width extent.
std::vector<GLfloat> capture(const std::function<void()>& draw, Carried carried, double extent) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    setTexgen(carried);
    // The texture coordinates are computed only while a texture is on.
    GLuint texture = 0;
    const GLubyte white[4] = {255, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glEnable(GL_TEXTURE_2D);
    std::vector<GLfloat> buffer =
        testsupport::feedbackBuffer(draw, testsupport::FEEDBACK_FLOATS, GL_3D_COLOR_TEXTURE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    return buffer;
}

/// Expects the two buffers equal bit for bit, naming the first float that differs.
void expectSameBits(const std::vector<GLfloat>& ours, const std::vector<GLfloat>& glut, const char* what) {
    ASSERT_EQ(ours.size(), glut.size()) << what << ": a different number of feedback floats";
    for (size_t i = 0; i < ours.size(); ++i) {
        if (std::memcmp(&ours[i], &glut[i], sizeof(GLfloat)) != 0) {
            ADD_FAILURE() << what << ": feedback float " << i << " of " << ours.size() << " is " << ours[i]
                          << ", freeglut's " << glut[i];
            return;
        }
    }
}

/// Captures freeglut's shape and our mesh with positions, then with normals, and compares them.
void expectSameAsGlut(const std::function<void()>& glutDraw, const Mesh& mesh, double extent) {
    for (const Carried carried : {Carried::Positions, Carried::Normals}) {
        const char* what = carried == Carried::Positions ? "positions" : "normals";
        const std::vector<GLfloat> glut = capture(glutDraw, carried, extent);
        const std::vector<GLfloat> ours = capture([&] { sendMesh(mesh); }, carried, extent);
        ASSERT_FALSE(glut.empty()) << what << ": freeglut's shape left no feedback";
        expectSameBits(ours, glut, what);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct SphereCase {
    std::string name;
    double radius;
    int divisions;
};

std::vector<SphereCase> sphereCases() {
    // Small radii, the balloon's 50, and the obstacles' radii in the default objects file.
    const double radii[] = {1, 2.5, 7, 13, 50, 80, 100, 110, 120, 150, 180, 200, 250, 300};
    std::vector<SphereCase> cases;
    for (const int divisions : {25, 12, 7}) {
        for (const double r : radii) {
            std::string name = "Radius" + std::to_string(static_cast<int>(r));
            if (r != std::floor(r)) {
                name += "_" + std::to_string(static_cast<int>((r - std::floor(r)) * 10));
            }
            cases.push_back({name + "Divisions" + std::to_string(divisions), r, divisions});
        }
    }
    return cases;
}

class SolidSphereTest : public testsupport::GlTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(SolidSphereTest, FeedbackIsFreeglutsBitForBit) {
    const SphereCase& c = GetParam();
    const Mesh mesh = solidSphere(c.radius, c.divisions, c.divisions);
    ASSERT_EQ(mesh.vertexCount(), static_cast<size_t>(c.divisions * (c.divisions - 1) + 2));
    ASSERT_EQ(mesh.runs.size(), static_cast<size_t>(c.divisions));
    expectSameAsGlut([&] { glutSolidSphere(c.radius, c.divisions, c.divisions); }, mesh, 1.5 * c.radius);
}

INSTANTIATE_TEST_SUITE_P(Render, SolidSphereTest, ::testing::ValuesIn(sphereCases()),
                         testsupport::ByCaseName());

class SolidsTest : public testsupport::GlTest {};

TEST_F(SolidsTest, SlicesAndStacksApartFromEachOtherAreFreegluts) {
    // Slices and stacks differ in the program's calls only by accident; their tables must not mix.
    expectSameAsGlut([] { glutSolidSphere(40.0, 9, 5); }, solidSphere(40.0, 9, 5), 60.0);
    expectSameAsGlut([] { glutSolidSphere(40.0, 4, 13); }, solidSphere(40.0, 4, 13), 60.0);
}

TEST_F(SolidsTest, UnitCubeIsFreegluts) {
    expectSameAsGlut([] { glutSolidCube(1.0); }, solidCube(1.0), 1.5);
}

TEST_F(SolidsTest, ScaledCubeIsFreegluts) {
    expectSameAsGlut([] { glutSolidCube(2.7); }, solidCube(2.7), 3.0);
}

TEST_F(SolidsTest, IcosahedronIsFreegluts) {
    expectSameAsGlut([] { glutSolidIcosahedron(); }, solidIcosahedron(), 1.5);
}

TEST_F(SolidsTest, TooFewSlicesOrStacksDrawNothingAsFreeglutDoes) {
    for (const auto& [slices, stacks] :
         {std::pair{0, 7}, std::pair{7, 1}, std::pair{7, 0}, std::pair{-3, 7}}) {
        const Mesh mesh = solidSphere(10.0, slices, stacks);
        EXPECT_EQ(mesh.vertexCount(), 0u) << slices << " slices, " << stacks << " stacks";
        EXPECT_TRUE(mesh.runs.empty()) << slices << " slices, " << stacks << " stacks";
        if (slices >= 0) {
            const std::vector<GLfloat> glut =
                capture([&] { glutSolidSphere(10.0, slices, stacks); }, Carried::Positions, 20.0);
            EXPECT_TRUE(glut.empty()) << slices << " slices, " << stacks << " stacks";
        }
    }
}

// The comparison sees a single unit in the last place, in a position and in a normal alike: it
// would catch a sine taken in float, which is off by that much at some angles.
TEST_F(SolidsTest, OneUnitInTheLastPlaceShows) {
    const Mesh exact = solidSphere(50.0, 25, 25);
    const auto glutDraw = [] { glutSolidSphere(50.0, 25, 25); };
    const size_t v = 3 * 40 + 1; // the y of a vertex in the second ring
    for (const Carried carried : {Carried::Positions, Carried::Normals}) {
        Mesh nudged = exact;
        std::vector<float>& values = carried == Carried::Positions ? nudged.positions : nudged.normals;
        values[v] = std::nextafter(values[v], 2.0f * values[v]);
        const std::vector<GLfloat> glut = capture(glutDraw, carried, 75.0);
        const std::vector<GLfloat> ours = capture([&] { sendMesh(nudged); }, carried, 75.0);
        ASSERT_EQ(ours.size(), glut.size());
        EXPECT_NE(std::memcmp(ours.data(), glut.data(), ours.size() * sizeof(GLfloat)), 0)
            << (carried == Carried::Positions ? "positions" : "normals");
    }
}

} // namespace
