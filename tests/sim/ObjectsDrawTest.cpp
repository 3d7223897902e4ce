// What the obstacles emit in each version, turned by their heading, and the materials they set.

#include "render/Renderer.h"
#include "sim/Objects.h"

#include "base/Utilities.h"
#include "support/DrawProbe.h"
#include "draw/Shapes.h"
#include "support/GlContext.h"
#include "support/RecordingRenderer.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::emittedPolygons;
using testsupport::MaterialState;
using testsupport::Polygon;
using testsupport::vertices;

// Draws obstacles and compares what comes out with geometry worked out from CENTRE and RADIUS. The
// version set by setVersion decides whether a shell follows the sphere, so the geometry tests set
// it before they draw. Shapes are read back as polygons or, for a whole set, as the calls and
// vertices noted by a recording renderer. The material tests read GL's current material instead,
// which draw has to leave as it was and render has to replace.
constexpr int ICOSAHEDRON_FACES = 20;
const Vector3d CENTRE(-40, 25, 300);
constexpr double RADIUS = 60;

// The height is passed as 0 because a sphere's height is taken from its radius. The default colour
// serves the tests that look at shape alone.
Object obstacle(double heading, const RGBAcolor& color = RGBAcolor(0.2f, 0.4f, 0.6f, 1.0f)) {
    return Object(ObjectShape::SPHERE, CENTRE, RADIUS, 0, heading, color);
}

class ObjectsDrawTest : public testsupport::ProbeViewTest {
protected:
    // Counts the sphere without its shell, so tests add the shell's faces themselves. This name
    // hides the base's function, hence the qualified call: an unqualified one would find only this
    // version, which takes no argument.
    static size_t spherePolygons() { return ProbeViewTest::spherePolygons(RADIUS); }
};

struct VersionCase {
    int version;
    bool shell;
};

// The parameter comes in through WithParamInterface because the fixture already is a gtest Test;
// TestWithParam would bring in a second Test base and make the class ambiguous.
class ObjectsDrawVersionTest : public ObjectsDrawTest, public ::testing::WithParamInterface<VersionCase> {};

const VersionCase VERSION_CASES[] = {{1, false}, {2, false}, {3, true}};

TEST_P(ObjectsDrawVersionTest, EmitsSphereAndFromVersion3ItsShell) {
    setVersion(GetParam().version);
    const size_t sphere = spherePolygons();
    const Object o = obstacle(0);
    const std::vector<Polygon> polygons = emittedPolygons([&] { o.draw(); });
    // Fatal on a mismatch, because the loop below tells sphere from shell by index alone.
    ASSERT_EQ(polygons.size(), sphere + (GetParam().shell ? ICOSAHEDRON_FACES : 0));
    for (size_t k = 0; k < polygons.size(); ++k) {
        // The sphere's polygons come first and the shell's 20 faces after them. Sphere corners lie
        // 60 from the centre and shell corners 1.1 * 60 = 66, a gap far wider than the tolerance
        // of 0.05.
        const double expected = k < sphere ? RADIUS : 1.1 * RADIUS;
        for (const Vector3d& v : polygons[k]) {
            ASSERT_NEAR(Vector3d::dist(v, CENTRE), expected, 0.05) << k;
        }
    }
}

// Read through the recording renderer: what a set sends, mesh by mesh and vertex by vertex.
TEST_P(ObjectsDrawVersionTest, SetEmitsEveryObjectAndEmptySetNothing) {
    setVersion(GetParam().version);
    testsupport::RecordingRenderer recording;
    testsupport::RendererRecord& record = recording.record();
    testsupport::loadProbeView();
    // Gives the meshes and vertices sent by one draw. The vertices are cleared beforehand, while
    // the calls keep adding up over the test and are therefore taken as a difference.
    const auto sent = [&](auto draw) {
        record.vertices.clear();
        const int before = record.count("drawMesh");
        draw();
        return std::make_pair(record.count("drawMesh") - before, record.vertices.size());
    };
    ObjectSet set;
    EXPECT_EQ(sent([&] { set.draw(); }), std::make_pair(0, std::size_t{0}));
    EXPECT_EQ(sent([&] { set.render(); }), std::make_pair(0, std::size_t{0}));
    set.objects.push_back(obstacle(0));
    const auto one = sent([&] { set.draw(); });
    // The sphere, and from version 3 the shell.
    EXPECT_EQ(one.first, GetParam().shell ? 2 : 1);
    // Without this, the doubled counts below would also hold for a draw that sends no vertices.
    EXPECT_GT(one.second, 0u);
    set.objects.push_back(obstacle(30));
    EXPECT_EQ(sent([&] { set.draw(); }), std::make_pair(2 * one.first, 2 * one.second));
    EXPECT_EQ(sent([&] { set.render(); }), std::make_pair(2 * one.first, 2 * one.second));
    // Rendered, each obstacle sets its material first.
    EXPECT_EQ(record.count("material"), 2 * 2);
}

TEST_P(ObjectsDrawVersionTest, HeadingTurnsAboutTheVertical) {
    setVersion(GetParam().version);
    const Object plain = obstacle(0);
    const Object turned = obstacle(90);
    const std::vector<Vector3d> reference = vertices(emittedPolygons([&] { plain.draw(); }));
    const std::vector<Vector3d> actual = vertices(emittedPolygons([&] { turned.draw(); }));
    ASSERT_EQ(actual.size(), reference.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        // A quarter turn anticlockwise takes the offset (x, y) to (-y, x): the offset (60, 0, 0)
        // becomes (0, 60, 0), so a corner at (20, 25, 300) moves to (-40, 85, 300). Comparing by
        // index relies on both obstacles emitting their corners in the same order.
        const Vector3d r = reference[k] - CENTRE;
        ASSERT_NEAR(actual[k].x, CENTRE.x - r.y, 0.01) << k;
        ASSERT_NEAR(actual[k].y, CENTRE.y + r.x, 0.01) << k;
        ASSERT_NEAR(actual[k].z, reference[k].z, 0.01) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, ObjectsDrawVersionTest, ::testing::ValuesIn(VERSION_CASES),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return "Version" + std::to_string(info.param.version);
                         });

// Compares with no tolerance, in order. A fatal failure in here returns only from this helper; the
// calling test goes on.
void expectSamePolygons(const std::vector<Polygon>& actual, const std::vector<Polygon>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t p = 0; p < actual.size(); ++p) {
        ASSERT_EQ(actual[p].size(), expected[p].size()) << p;
        for (size_t k = 0; k < actual[p].size(); ++k) {
            ASSERT_EQ(actual[p][k].x, expected[p][k].x) << p << " " << k;
            ASSERT_EQ(actual[p][k].y, expected[p][k].y) << p << " " << k;
            ASSERT_EQ(actual[p][k].z, expected[p][k].z) << p << " " << k;
        }
    }
}

// The compiled shapes replay the tessellation's own triangles, corner for corner and in its order,
// for each radius (a list per radius, not one sphere scaled), the first time and every time after.
TEST_F(ObjectsDrawTest, CompiledShapesEmitTheTessellationsOwnTriangles) {
    // RADIUS comes round again at the end, after other radii have been drawn, and version 2
    // returns after 3, so a shape kept under the wrong radius or version would show.
    for (double radius : {RADIUS, 25.5, 140.0, RADIUS}) {
        for (int version : {2, 3, 2}) {
            setVersion(version);
            const std::vector<Polygon> direct = emittedPolygons([radius, version] {
                glutSolidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS);
                if (version > 2) {
                    const float k = static_cast<float>(1.1 * radius);
                    renderer().scale(k, k, k);
                    glutSolidIcosahedron();
                    // Drops the scale so that it does not stay behind in the current matrix.
                    renderer().loadIdentity();
                }
            });
            // Two empty lists would compare as equal.
            ASSERT_FALSE(direct.empty());
            expectSamePolygons(emittedPolygons([radius] { drawShelledSphere(radius); }), direct);
        }
    }
}

// Expects four values, the same on both faces. Shininess is a single number and is checked
// separately.
void expectMaterial(GLenum pname, const GLfloat* expected) {
    const MaterialState m = testsupport::material(pname);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(m.front[k], expected[k]) << pname << " " << k;
        EXPECT_FLOAT_EQ(m.back[k], expected[k]) << pname << " " << k;
    }
}

TEST_F(ObjectsDrawTest, DrawLeavesTheMaterialAlone) {
    // These values differ from the white specular and the shininess of 50 that render sets, so a
    // draw that touched the material would be noticed.
    const GLfloat ambient[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    const GLfloat specular[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);

    ObjectSet set;
    set.objects.push_back(obstacle(0));
    set.draw();

    expectMaterial(GL_AMBIENT, ambient);
    expectMaterial(GL_DIFFUSE, ambient);
    expectMaterial(GL_SPECULAR, specular);
    EXPECT_FLOAT_EQ(testsupport::material(GL_SHININESS).front[0], 7.0f);
}

TEST_F(ObjectsDrawTest, RenderSetsEachObjectsColourWithWhiteSpecular) {
    ObjectSet set;
    set.objects.push_back(obstacle(0, RGBAcolor(0.9f, 0.1f, 0.1f, 1.0f)));
    set.objects.push_back(obstacle(0, RGBAcolor(0.1f, 0.3f, 0.5f, 1.0f)));
    // Starts away from 50, so the value found later must come from render.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);

    set.render();

    // The last object's material is the one left current.
    const GLfloat last[4] = {0.1f, 0.3f, 0.5f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    expectMaterial(GL_AMBIENT, last);
    expectMaterial(GL_DIFFUSE, last);
    expectMaterial(GL_SPECULAR, white);
    EXPECT_FLOAT_EQ(testsupport::material(GL_SHININESS).front[0], 50.0f);
    EXPECT_FLOAT_EQ(testsupport::material(GL_SHININESS).back[0], 50.0f);

    // Going back to the first object shows that its colour is set again on a later render.
    set.objects[0].render();
    const GLfloat first[4] = {0.9f, 0.1f, 0.1f, 1.0f};
    expectMaterial(GL_AMBIENT, first);
    expectMaterial(GL_DIFFUSE, first);
}

} // namespace
