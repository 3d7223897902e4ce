// What the balloon emits in each version, where it lies, and which material state it touches.

#include "render/Renderer.h"
#include "sim/Balloon.h"

#include "base/Utilities.h"
#include "support/DrawProbe.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testsupport::emittedPolygons;
using testsupport::MaterialState;
using testsupport::Polygon;
using testsupport::vertices;

constexpr double RADIUS = 50;
// The centre lies off the z axis and has unequal x and y, so a shape drawn about the origin, or
// with x and y swapped, misses the distance checks below.
const Vector3d CENTRE(20, -30, 500);
constexpr int ICOSAHEDRON_FACES = 20;

class BalloonDrawTest : public testsupport::ProbeViewTest {
protected:
    // The plain sphere the balloon is built from, as this GL library tessellates it.
    static size_t spherePolygons() { return ProbeViewTest::spherePolygons(RADIUS); }

    // The version stays set after the call. Tests that compare two versions therefore call this
    // once for each and keep the returned polygons, which no longer depend on the setting.
    static std::vector<Polygon> drawn(int version, const Balloon& b) {
        setVersion(version);
        return emittedPolygons([&] { b.draw(); });
    }
};

// A failed ASSERT returns from this helper only, so the calling test carries on with its remaining
// checks.
void expectAllAtDistance(const std::vector<Vector3d>& points, const Vector3d& centre, double distance) {
    for (const Vector3d& p : points) {
        ASSERT_NEAR(Vector3d::dist(p, centre), distance, 0.05) << p;
    }
}

// Both flags state what is expected on top of the plain sphere, which every version in the table
// draws.
struct VersionCase {
    int version;
    bool shell;
    bool shadowDisc;
};

// The parameter comes in through WithParamInterface because the fixture base already supplies the
// test class; TestWithParam would bring in a second one.
class BalloonDrawVersionTest : public BalloonDrawTest, public ::testing::WithParamInterface<VersionCase> {};

const VersionCase VERSION_CASES[] = {
    {1, false, true},
    {2, false, false},
    {3, true, false},
};

TEST_P(BalloonDrawVersionTest, EmitsSphereThenShellOrShadowDisc) {
    const VersionCase& c = GetParam();
    const size_t sphere = spherePolygons();
    const std::vector<Polygon> polygons = drawn(c.version, Balloon(RADIUS, CENTRE));
    // The flattened sphere's band at the equator folds into lines that cover no pixel.
    const size_t disc = emittedPolygons([] {
                            renderer().scale(1.0f, 1.0f, 0.0f);
                            glutSolidSphere(RADIUS, 25, 25);
                            renderer().loadIdentity();
                        }).size();
    ASSERT_EQ(polygons.size(), sphere + (c.shell ? ICOSAHEDRON_FACES : 0) + (c.shadowDisc ? disc : 0));

    // The sphere comes first, on the balloon's surface.
    const std::vector<Polygon> body(polygons.begin(), polygons.begin() + static_cast<long>(sphere));
    expectAllAtDistance(vertices(body), CENTRE, RADIUS);
    const std::vector<Polygon> rest(polygons.begin() + static_cast<long>(sphere), polygons.end());
    if (c.shell) {
        // Twenty triangles whose corners lie 1.1 radii out.
        for (const Polygon& p : rest) {
            EXPECT_EQ(p.size(), 3u);
        }
        expectAllAtDistance(vertices(rest), CENTRE, 1.1 * RADIUS);
    }
    if (c.shadowDisc) {
        // Flat at height 2, straight below the centre, as wide as the balloon.
        double widest = 0;
        for (const Vector3d& v : vertices(rest)) {
            ASSERT_NEAR(v.z, 2.0, 0.01);
            const double across = std::hypot(v.x - CENTRE.x, v.y - CENTRE.y);
            ASSERT_LE(across, RADIUS + 0.05);
            widest = std::max(widest, across);
        }
        // The widest ring of 25 stacks lies just off the equator.
        EXPECT_GT(widest, 0.99 * RADIUS);
    }
}

TEST_P(BalloonDrawVersionTest, LeavesMatricesAndLightingAsFound) {
    setVersion(GetParam().version);
    // Lighting is switched on first so that a draw which turns it off without restoring it is
    // noticed.
    glEnable(GL_LIGHTING);
    GLdouble before[16];
    GLdouble after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    Balloon(RADIUS, CENTRE).draw();
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    for (int k = 0; k < 16; ++k) {
        // The comparison is exact, so undoing a transform with its opposite could fail through
        // rounding even where it looks right on screen.
        EXPECT_EQ(after[k], before[k]) << k;
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_P(BalloonDrawVersionTest, SetsNoMaterialButOnlyTheShadowColour) {
    const GLfloat ambient[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    const GLfloat specular[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    const GLfloat colour[4] = {0.9f, 0.8f, 0.7f, 0.6f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);
    glColor4fv(colour);

    setVersion(GetParam().version);
    Balloon(RADIUS, CENTRE).draw();

    for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE}) {
        const MaterialState m = testsupport::material(pname);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(m.front[k], ambient[k]);
            EXPECT_FLOAT_EQ(m.back[k], ambient[k]);
        }
    }
    const MaterialState shine = testsupport::material(GL_SPECULAR);
    const MaterialState shininess = testsupport::material(GL_SHININESS);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(shine.front[k], specular[k]);
        EXPECT_FLOAT_EQ(shine.back[k], specular[k]);
    }
    EXPECT_FLOAT_EQ(shininess.front[0], 7.0f);

    // Version 1 draws its disc in the shadow colour and leaves it current.
    const GLfloat shadow[4] = {0.12f, 0.12f, 0.12f, 1.0f};
    const GLfloat* expected = GetParam().shadowDisc ? shadow : colour;
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(current[k], expected[k]);
    }
}

TEST_P(BalloonDrawVersionTest, RenderSetsTheBalloonMaterial) {
    const GLfloat other[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, other);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, other);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);

    setVersion(GetParam().version);
    const Balloon b(RADIUS, CENTRE);
    EXPECT_EQ(testsupport::countFeedback([&] { b.render(); }).polygons,
              testsupport::countFeedback([&] { b.draw(); }).polygons);

    const GLfloat balloon[4] = {1.0f, 0.0f, 1.0f, 0.4f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const MaterialState ambient = testsupport::material(GL_AMBIENT);
    const MaterialState diffuse = testsupport::material(GL_DIFFUSE);
    const MaterialState specular = testsupport::material(GL_SPECULAR);
    const MaterialState shininess = testsupport::material(GL_SHININESS);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(ambient.front[k], balloon[k]);
        EXPECT_FLOAT_EQ(ambient.back[k], balloon[k]);
        EXPECT_FLOAT_EQ(diffuse.front[k], balloon[k]);
        EXPECT_FLOAT_EQ(diffuse.back[k], balloon[k]);
        EXPECT_FLOAT_EQ(specular.front[k], white[k]);
        EXPECT_FLOAT_EQ(specular.back[k], white[k]);
    }
    EXPECT_FLOAT_EQ(shininess.front[0], 50.0f);
    EXPECT_FLOAT_EQ(shininess.back[0], 50.0f);
}

INSTANTIATE_TEST_SUITE_P(Versions, BalloonDrawVersionTest, ::testing::ValuesIn(VERSION_CASES),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // The suffix has to be unique and made of letters, digits or
                             // underscores to be a valid test name.
                             return "Version" + std::to_string(info.param.version);
                         });

// ---------------------------------------------------------------------------------------------
// The orientation turns the body in version 3 only.

// Vertex by vertex, b's drawing equals the reference drawing turned by 90 degrees about the
// vertical through the centre ((x, y) -> (-y, x) relative to it), or equals it unturned.
void expectTurnedBy90AboutZ(const std::vector<Vector3d>& turned, const std::vector<Vector3d>& reference,
                            bool isTurned) {
    ASSERT_EQ(turned.size(), reference.size());
    for (size_t k = 0; k < turned.size(); ++k) {
        // For example, a reference vertex at (70, -30, 500) is (50, 0, 0) from the centre, turns
        // to (0, 50, 0) and is expected at (20, 20, 500).
        const Vector3d r = reference[k] - CENTRE;
        const Vector3d expected = isTurned ? CENTRE + Vector3d(-r.y, r.x, r.z) : reference[k];
        ASSERT_NEAR(turned[k].x, expected.x, 0.01) << k;
        ASSERT_NEAR(turned[k].y, expected.y, 0.01) << k;
        ASSERT_NEAR(turned[k].z, expected.z, 0.01) << k;
    }
}

TEST_F(BalloonDrawTest, Version3TurnsBodyAndShellByTheOrientation) {
    Balloon turned(RADIUS, CENTRE);
    turned.orientation = Quaternion(90, Vector3d(0, 0, 1));
    // Both drawings are version 3, so the shell is in each and vertices pair up by index.
    expectTurnedBy90AboutZ(vertices(drawn(3, turned)), vertices(drawn(3, Balloon(RADIUS, CENTRE))), true);
}

TEST_F(BalloonDrawTest, Version2IgnoresTheOrientation) {
    Balloon turned(RADIUS, CENTRE);
    turned.orientation = Quaternion(90, Vector3d(0, 0, 1));
    expectTurnedBy90AboutZ(vertices(drawn(2, turned)), vertices(drawn(2, Balloon(RADIUS, CENTRE))), false);
}

TEST_F(BalloonDrawTest, FreshBalloonInVersion3IsTurnedByNothing) {
    const std::vector<Polygon> v3 = drawn(3, Balloon(RADIUS, CENTRE));
    const std::vector<Polygon> v2 = drawn(2, Balloon(RADIUS, CENTRE));
    // Version 2 emits the sphere alone, so its length cuts the shell off the version 3 list.
    const std::vector<Polygon> body(v3.begin(), v3.begin() + static_cast<long>(v2.size()));
    expectTurnedBy90AboutZ(vertices(body), vertices(v2), false);
}

TEST_F(BalloonDrawTest, ScalarPartRoundedPastOneDrawsUnturnedInsteadOfNaN) {
    // Renormalising can leave the scalar part an ulp above 1, outside the arc cosine's domain.
    Balloon b(RADIUS, CENTRE);
    // This is 1 + 2^-52, the smallest double above 1.
    b.orientation = Quaternion::createFromSAndV(std::nextafter(1.0, 2.0), Vector3d(0, 0, 0));
    const std::vector<Vector3d> drawnVertices = vertices(drawn(3, b));
    for (const Vector3d& v : drawnVertices) {
        ASSERT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
    // The count check in here also covers vertices that were dropped, which the NaN loop could not
    // see.
    expectTurnedBy90AboutZ(drawnVertices, vertices(drawn(3, Balloon(RADIUS, CENTRE))), false);
}

} // namespace
