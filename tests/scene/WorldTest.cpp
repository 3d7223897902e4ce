/*
 * Checks World's stored scenery, shadow matrix, light set-up and drawing by comparing them with
 * hand-worked numbers, with OpenGL state read back, or with what the pipeline emits. Geometry
 * tests draw in feedback mode and slice the polygon list into equal runs, one per square or box,
 * so they test the order of drawing as well as its shape. The board's pattern depends on a version
 * set through setVersion, outside any World, and a test has to set it before it draws. The last
 * fixture compares whole frames instead, colour and depth, to show that drawing the board before
 * the sky changes no pixel.
 */
#include "scene/World.h"

#include "render/Renderer.h"

#include "SceneTestSupport.h"
#include "base/Utilities.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using scenetest::Extent;
using scenetest::FeedbackPolygon;
using testsupport::polygonsPerCube;
using testsupport::polygonsPerQuad;

/// The world of the running system: a sky box of 20000, a board of 5000 x 5000 x 200 in 10 x 10.
World makeRunningWorld() {
    // The slab's top lies at z = 0, and a square measures 5000 / 10 = 500 on a side, which is
    // where the centres and edges expected below come from.
    return World(Rect3d(Vector3d(-10000, -10000, -10000), Vector3d(10000, 10000, 10000)),
                 Rect3d(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0)), 10, 10);
}

// Base of the World tests: it brings OpenGL and the version to a known state before a test and
// checks for OpenGL errors after it.
class WorldTest : public testsupport::GlTest {
protected:
    // The version outlives a World, so it is reset here lest a test inherit the last one's choice.
    // Culling is off because a culled face emits nothing in feedback mode, which would upset the
    // polygon counts.
    void SetUp() override {
        GlTest::SetUp();
        setVersion(3);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
    }
    // OpenGL keeps an error flag until it is read, so an error raised anywhere in the test body
    // and not read there shows up here.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

// Attenuations fill only element 0 and colours or positions all four. The -7 filling matches no
// expected value, so a query that writes nothing cannot pass for a right answer.
std::array<float, 4> lightValue(GLenum light, GLenum pname) {
    std::array<float, 4> v{-7, -7, -7, -7};
    glGetLightfv(light, pname, v.data());
    return v;
}

// The table refers to both worlds instead of copying them, so they are named locals that live as
// long as it does. The comparisons use a tolerance of 0 because the bounds must be stored
// unchanged.
TEST_F(WorldTest, ConstructorsStoreTheSceneryAndPlaceLightOne) {
    const World plain;
    const World running = makeRunningWorld();
    const struct {
        const World& world;
        Vector3d skyLo, skyHi, groundLo, groundHi;
        int nx, ny;
    } cases[] = {
        {plain, Vector3d(-1, -1, -1), Vector3d(1, 1, 1), Vector3d(-1, -1, -1), Vector3d(1, 1, 1), 1, 1},
        {running, Vector3d(-10000, -10000, -10000), Vector3d(10000, 10000, 10000),
         Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0), 10, 10},
    };
    for (const auto& c : cases) {
        testsupport::expectNear(c.world.box.bounds.lo, c.skyLo, 0.0);
        testsupport::expectNear(c.world.box.bounds.hi, c.skyHi, 0.0);
        testsupport::expectNear(c.world.ground.lo, c.groundLo, 0.0);
        testsupport::expectNear(c.world.ground.hi, c.groundHi, 0.0);
        EXPECT_EQ(c.world.nSquaresX, c.nx);
        EXPECT_EQ(c.world.nSquaresY, c.ny);
        // The fourth component is 0, which makes light 1 directional: (-5, -5, 10) is a direction
        // towards the light and not a place.
        EXPECT_EQ(std::vector<float>(c.world.light1Pos, c.world.light1Pos + 4),
                  (std::vector<float>{-5, -5, 10, 0}));
        // A new world has no sky image in either mode until loadTextures is called.
        EXPECT_FALSE(c.world.box.singleImage);
        EXPECT_EQ(c.world.box.imageType, NO_IMAGE);
    }
}

// Both a coordinate and the fourth component are spoilt first. A 1 left in the latter would turn
// the directional light into a point light.
TEST_F(WorldTest, InitLight1RestoresItsPosition) {
    World world;
    world.light1Pos[0] = 3;
    world.light1Pos[3] = 1;
    world.initLight1();
    EXPECT_EQ(std::vector<float>(world.light1Pos, world.light1Pos + 4), (std::vector<float>{-5, -5, 10, 0}));
}

// The switches are called on the world but must change the flag in its box, which is checked after
// each call, in both directions.
TEST_F(WorldTest, SkyBoxModeSwitchesReachTheBox) {
    World world;
    world.skyBoxEnableSingle();
    EXPECT_TRUE(world.box.singleImage);
    world.skyBoxDisableSingle();
    EXPECT_FALSE(world.box.singleImage);
}

// The z of the centre is halfway down the slab, (-200 + 0) / 2 = -100, and not its top. The second
// slab is off the origin with unequal sides: (10 + 40) / 2 = 25, (20 + 60) / 2 = 40 and (30 + 31)
// / 2 = 30.5.
TEST_F(WorldTest, GroundCenterIsTheMidpointOfTheSlab) {
    testsupport::expectNear(makeRunningWorld().getGroundCenter(), Vector3d(0, 0, -100), 0.0);
    const World offset(Rect3d(Vector3d(-1, -1, -1), Vector3d(1, 1, 1)),
                       Rect3d(Vector3d(10, 20, 30), Vector3d(40, 60, 31)), 2, 2);
    testsupport::expectNear(offset.getGroundCenter(), Vector3d(25, 40, 30.5), 0.0);
}

// Only x and y shrink, so a box keeps the slab's full height while gaps open between neighbours:
// 0.9 * 500 = 450 for the running board.
TEST_F(WorldTest, BoxScaleShrinksTheSquaresFromVersionThree) {
    const struct {
        int version;
        Vector3d scale;
    } cases[] = {
        {0, Vector3d(1, 1, 1)},       {1, Vector3d(1, 1, 1)},       {2, Vector3d(1, 1, 1)},
        {3, Vector3d(0.9, 0.9, 1.0)}, {4, Vector3d(0.9, 0.9, 1.0)},
    };
    // One world serves all the cases, so the scale has to follow the version at the time of the
    // call and not the one at construction.
    const World world = makeRunningWorld();
    for (const auto& c : cases) {
        setVersion(c.version);
        testsupport::expectNear(world.getBoxScale(), c.scale, 0.0);
    }
    EXPECT_EQ(BOX_SCALE, 0.9);
}

// The matrix is column-major. With light L = (-5, -5, 10, 0) and plane P = (0, 0, 1, -1), column
// c, row r is 10 on the diagonal and 0 off it, less L[r] * P[c], where 10 is the dot product of P
// and L. Column 2, row 0 is thus 0 - (-5 * 1) = 5, and column 3, row 3 is 10 - 0 = 10.
TEST_F(WorldTest, ShadowMatrixToTheLastDigit) {
    const World world = makeRunningWorld();
    float m[16];
    world.makeShadowMatrix(m);
    const float expected[16] = {10, 0, 0, 0, 0, 10, 0, 0, 5, 5, 0, 0, -5, -5, 10, 10};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(m[k], expected[k]) << "element " << k;
    }
}

// The matrix flattens every point along light 1's direction onto the plane z = 1.
TEST_F(WorldTest, ShadowMatrixProjectsAlongLightOneOntoZOne) {
    const World world = makeRunningWorld();
    float m[16];
    world.makeShadowMatrix(m);
    const Vector3d points[] = {Vector3d(0, 0, 1), Vector3d(100, -50, 21), Vector3d(250, -1750, 500),
                               Vector3d(-3, 4, -9)};
    for (const Vector3d& p : points) {
        double out[4];
        for (int row = 0; row < 4; ++row) {
            // Multiplies as OpenGL would, with column c starting at m[4 * c]. The fourth result is
            // 10 for these points, so the division below is needed to get back to world
            // coordinates.
            out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
        }
        const Vector3d landed(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
        // The light leans half a unit in x and in y per unit of height. (100, -50, 21) stands 20
        // above the plane and lands at (110, -40, 1); a point below the plane, such as (-3, 4,
        // -9), is carried up to it by the same rule.
        testsupport::expectNear(landed, Vector3d(p.x + (p.z - 1) / 2, p.y + (p.z - 1) / 2, 1), 1e-9);
    }
}

// Only an eye strictly above the shadows' plane sees their upper side.
TEST_F(WorldTest, SeesShadowsFromAboveOnlyAboveTheirPlane) {
    // The plane is z = 1, where the shadow matrix puts its points. An eye exactly on it sees the
    // shadows edge-on and counts as not above.
    const World world = makeRunningWorld();
    const struct {
        Vector3d eye;
        bool above;
    } cases[] = {{{0, 0, 1.001}, true},
                 {{-6000, 4000, 5300}, true},
                 {{0, 0, 1}, false},
                 {{0, 0, 0.5}, false},
                 {{100, 100, -400}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(world.seesShadowsFromAbove(c.eye), c.above) << c.eye;
    }
}

TEST_F(WorldTest, InitializeLightingSetsTheThreeLights) {
    // Values the set-up has to overwrite.
    const float junk[4] = {0.5f, 0.25f, 0.125f, 0.5f};
    for (GLenum light : {GL_LIGHT1, GL_LIGHT2, GL_LIGHT3}) {
        glLightfv(light, GL_DIFFUSE, junk);
        glLightfv(light, GL_SPECULAR, junk);
        glLightf(light, GL_CONSTANT_ATTENUATION, 3.0f);
        glLightf(light, GL_LINEAR_ATTENUATION, 3.0f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 3.0f);
        glDisable(light);
    }
    // Light 1 goes back to OpenGL's default attenuation, so the values 1, 0, 0 expected of it hold
    // whether or not initializeLighting writes them. Lights 2 and 3 keep the junk and must be
    // overwritten.
    glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, junk);

    makeRunningWorld().initializeLighting();

    using V = std::array<float, 4>;
    const struct {
        GLenum light;
        GLenum pname;
        V expected;
    } cases[] = {
        {GL_LIGHT1, GL_DIFFUSE, V{0.75f, 0.75f, 0.75f, 1}},
        {GL_LIGHT1, GL_SPECULAR, V{0.75f, 0.75f, 0.75f, 1}},
        {GL_LIGHT1, GL_AMBIENT, V{0, 0, 0, 1}},
        {GL_LIGHT2, GL_DIFFUSE, V{30, 30, 30, 1}},
        {GL_LIGHT2, GL_SPECULAR, V{30, 30, 30, 1}},
        {GL_LIGHT2, GL_AMBIENT, V{0, 0, 0, 1}},
        {GL_LIGHT3, GL_DIFFUSE, V{30, 30, 30, 1}},
        {GL_LIGHT3, GL_SPECULAR, V{30, 30, 30, 1}},
        {GL_LIGHT3, GL_AMBIENT, V{0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        // Exact equality is meant: the values are passed in and read back as floats with no
        // arithmetic in between.
        EXPECT_EQ(lightValue(c.light, c.pname), c.expected)
            << "light " << c.light - GL_LIGHT0 << " " << c.pname;
    }
    const struct {
        GLenum light;
        float constant, linear, quadratic;
    } attenuations[] = {
        {GL_LIGHT1, 1, 0, 0},
        {GL_LIGHT2, 0, 0, 0.001f},
        {GL_LIGHT3, 0, 0, 0.0005f},
    };
    for (const auto& a : attenuations) {
        EXPECT_EQ(lightValue(a.light, GL_CONSTANT_ATTENUATION)[0], a.constant) << a.light - GL_LIGHT0;
        EXPECT_EQ(lightValue(a.light, GL_LINEAR_ATTENUATION)[0], a.linear) << a.light - GL_LIGHT0;
        EXPECT_EQ(lightValue(a.light, GL_QUADRATIC_ATTENUATION)[0], a.quadratic) << a.light - GL_LIGHT0;
    }
    std::array<float, 4> ambient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    EXPECT_EQ(ambient, (V{0.1f, 0.1f, 0.1f, 1}));
    // Light 0 must stay off, since it would add its own default white light to the scene.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

// OpenGL stores light positions in eye coordinates: under an identity view they come back as
// given, under a shifted view the point lights move with it and the directional light does not.
TEST_F(WorldTest, SetLightPositionsPlacesTheLightsUnderTheCurrentView) {
    using V = std::array<float, 4>;
    // Lights 2 and 3 sit at fixed offsets from the point passed in, (250, -1750, 500): 200 above
    // it, and (50, 50, -200) from it. The shift is then added to both, so light 2 goes from z =
    // 700 to 670, while light 1's fourth component of 0 cancels any translation.
    const struct {
        Vector3d shift;
        V light1, light2, light3;
    } cases[] = {
        {Vector3d(0, 0, 0), V{-5, -5, 10, 0}, V{250, -1750, 700, 1}, V{300, -1700, 300, 1}},
        {Vector3d(10, 20, -30), V{-5, -5, 10, 0}, V{260, -1730, 670, 1}, V{310, -1680, 270, 1}},
    };
    const World world = makeRunningWorld();
    for (const auto& c : cases) {
        renderer().loadIdentity();
        testsupport::translated(c.shift.x, c.shift.y, c.shift.z);
        world.setLightPositions(Vector3d(250, -1750, 500));
        EXPECT_EQ(lightValue(GL_LIGHT1, GL_POSITION), c.light1);
        EXPECT_EQ(lightValue(GL_LIGHT2, GL_POSITION), c.light2);
        EXPECT_EQ(lightValue(GL_LIGHT3, GL_POSITION), c.light3);
    }
}

// What one version should draw: the number of boxes on the 10 x 10 board and the edge of each in x
// and y.
struct BoardCase {
    int version;
    int boxes;
    double edge;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoardCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << "version " << c.version; }

// Runs each board test once per version, with the whole board in view so that no square is lost to
// clipping.
class WorldBoardTest : public WorldTest, public ::testing::WithParamInterface<BoardCase> {
protected:
    // The base set-up selects version 3, so the parameter's version has to be set after it.
    void SetUp() override {
        WorldTest::SetUp();
        setVersion(GetParam().version);
        scenetest::obliqueOrtho(2600);
    }

    /// The centres of the squares drawn, in grid order: i outer, j inner, every other one skipped
    /// from version 3.
    static std::vector<Vector3d> expectedCentres(double z) {
        std::vector<Vector3d> centres;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // Squares with an odd i + j are left out from version 3, which leaves 50 of 100.
                if (GetParam().version > 2 && (i + j) % 2 == 1) {
                    continue;
                }
                // The first centre is half a square in from the corner: -2500 + 500 / 2 = -2250.
                centres.emplace_back(-2250 + 500 * i, -2250 + 500 * j, z);
            }
        }
        return centres;
    }
};

// Each box is the union of its faces' polygons, in the order they were emitted.
TEST_P(WorldBoardTest, RenderGroundDrawsOneSolidBoxPerPresentSquare) {
    const BoardCase& c = GetParam();
    const World world = makeRunningWorld();
    const size_t perCube = polygonsPerCube();
    ASSERT_GT(perCube, 0u);
    // Counts are taken in units of perCube, measured at run time, because the number of polygons
    // fed back for one cube is left to the OpenGL and GLUT in use.
    const std::vector<FeedbackPolygon> polygons = scenetest::feedbackPolygons([&] { world.renderGround(); });
    ASSERT_EQ(polygons.size(), c.boxes * perCube);
    const std::vector<Vector3d> centres = expectedCentres(-100);
    ASSERT_EQ(centres.size(), static_cast<size_t>(c.boxes));
    for (size_t b = 0; b < centres.size(); ++b) {
        // Box b owns the polygons from b * perCube on, so this also fixes the drawing order: the
        // right boxes in another order would fail.
        const Extent e = scenetest::extentOf(polygons, b * perCube, perCube);
        testsupport::expectNear(e.center(), centres[b], 1e-2);
        testsupport::expectNear(e.size(), Vector3d(c.edge, c.edge, 200), 1e-2);
    }
}

// Reads the state that renderGround leaves behind, so the colour must reach the current colour and
// both faces' ambient and diffuse material.
TEST_P(WorldBoardTest, RenderGroundUsesTheGroundColourAsMaterial) {
    makeRunningWorld().renderGround();
    using V = std::array<float, 4>;
    const V grey{0.4f, 0.4f, 0.4f, 1.0f};
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE}) {
            V v{};
            glGetMaterialfv(face, pname, v.data());
            EXPECT_EQ(v, grey) << face << " " << pname;
        }
    }
    V colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, grey);
}

// The slab is moved so that its top is at 0, -50 and 300, yet the squares must stay flat at z = 0.
// Their outline in x and y is that of the boxes.
TEST_P(WorldBoardTest, DrawSquaresEmitsTheTopFacesAtZeroWhateverTheSlabHeight) {
    const BoardCase& c = GetParam();
    World world = makeRunningWorld();
    const size_t perQuad = polygonsPerQuad();
    ASSERT_GT(perQuad, 0u);
    for (double top : {0.0, -50.0, 300.0}) {
        world.ground = Rect3d(Vector3d(-2500, -2500, top - 200), Vector3d(2500, 2500, top));
        const std::vector<FeedbackPolygon> polygons =
            scenetest::feedbackPolygons([&] { world.drawSquares(); });
        ASSERT_EQ(polygons.size(), c.boxes * perQuad);
        const std::vector<Vector3d> centres = expectedCentres(0);
        for (size_t q = 0; q < centres.size(); ++q) {
            const Extent e = scenetest::extentOf(polygons, q * perQuad, perQuad);
            testsupport::expectNear(e.center(), centres[q], 1e-2);
            testsupport::expectNear(e.size(), Vector3d(c.edge, c.edge, 0), 1e-2);
        }
    }
}

// render: the sky box, its mirror image through z = 0, then the board.
TEST_P(WorldBoardTest, RenderDrawsBothSkyBoxesAndTheBoard) {
    const BoardCase& c = GetParam();
    World world(Rect3d(Vector3d(-2000, -2000, -2000), Vector3d(2000, 2000, 2000)),
                Rect3d(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0)), 10, 10);
    // The sky box needs an image to draw; a 1 x 1 PPM will do.
    const scenetest::ScratchDir scratch;
    const std::string& dir = scratch.path();
    // The six faces are read from files numbered 1 to 6, worldsky0001.ppm and so on; loadTextures
    // is given only the part of the path before the number.
    for (int f = 1; f <= 6; ++f) {
        std::ofstream(dir + "worldsky000" + std::to_string(f) + ".ppm")
            << "P3\n# one pixel\n1 1\n255\n9 9 9\n";
    }
    // Keeps whatever the loader prints out of the test's own output.
    testing::internal::CaptureStdout();
    world.loadTextures(dir + "worldsky", PPM);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(world.box.imageType, PPM);

    const size_t perQuad = polygonsPerQuad();
    const size_t perCube = polygonsPerCube();
    const std::vector<FeedbackPolygon> polygons = scenetest::feedbackPolygons([&] { world.render(); });
    const size_t skyPolygons = 6 * perQuad;
    ASSERT_EQ(polygons.size(), 2 * skyPolygons + c.boxes * perCube);
    const Extent sky = scenetest::extentOf(polygons, 0, skyPolygons);
    // The box is drawn 200 higher than its bounds, so z runs from -2000 + 200 = -1800 to 2200.
    // Mirroring through z = 0 swaps and negates these, giving -2200 to 1800 for the second box.
    testsupport::expectNear(sky.lo, Vector3d(-2000, -2000, -1800), 1e-2);
    testsupport::expectNear(sky.hi, Vector3d(2000, 2000, 2200), 1e-2);
    const Extent mirrored = scenetest::extentOf(polygons, skyPolygons, skyPolygons);
    testsupport::expectNear(mirrored.lo, Vector3d(-2000, -2000, -2200), 1e-2);
    testsupport::expectNear(mirrored.hi, Vector3d(2000, 2000, 1800), 1e-2);
    const Extent board = scenetest::extentOf(polygons, 2 * skyPolygons, c.boxes * perCube);
    testsupport::expectNear(board.center(), Vector3d(0, 0, -100), 1e-2);

    // The fixture turned culling and lighting off, so render itself must have turned them on.
    // Texturing has to be off again, and a stack depth of 1 shows that every matrix pushed was
    // popped.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

// In a narrow view of one corner the boxes out of view are not sent, and what reaches the
// rasteriser is exactly what sending every box would give.
TEST_P(WorldBoardTest, RenderGroundInANarrowViewEmitsWhatEveryBoxWould) {
    const BoardCase& c = GetParam();
    const World world = makeRunningWorld();
    const size_t perCube = polygonsPerCube();
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    renderer().perspective(20.0, 800.0 / 600.0, 50.0, 100000.0);
    // The model-view stack must be current again before lookAt, and for the pushes and
    // translations in everyBox.
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    renderer().lookAt(-3500, -3500, 1500, -2000, -2000, 0, 0, 0, 1);
    // The reference sends all the boxes without a visibility test and leaves the clipper to drop
    // those out of view. Scaling comes after translating, so the unit cube grows about its own
    // centre.
    const auto everyBox = [&] {
        for (const Vector3d& centre : expectedCentres(-100)) {
            renderer().pushMatrix();
            testsupport::translated(centre.x, centre.y, centre.z);
            testsupport::scaled(c.edge, c.edge, 200);
            glutSolidCube(1.0);
            renderer().popMatrix();
        }
    };
    const size_t expected = scenetest::feedbackPolygons(everyBox).size();
    // An empty view would make the comparison below pass without showing anything.
    ASSERT_GT(expected, 0u);
    // Far fewer than all the boxes' faces are in view.
    ASSERT_LT(expected, c.boxes * perCube / 3);
    EXPECT_EQ(scenetest::feedbackPolygons([&] { world.renderGround(); }).size(), expected);
}

// A version switch changes the board on the next drawing.
TEST_P(WorldBoardTest, VersionSwitchChangesTheNextDrawing) {
    // The world is built once and is const, so the drawing has to consult the version each time.
    // The sequence crosses the step between 2 and 3 in both directions.
    const World world = makeRunningWorld();
    const size_t perCube = polygonsPerCube();
    for (int version : {3, 2, 3, 1}) {
        setVersion(version);
        const size_t boxes = version > 2 ? 50 : 100;
        EXPECT_EQ(scenetest::feedbackPolygons([&] { world.renderGround(); }).size(), boxes * perCube);
    }
}

// Version 3 has half the boxes, each with an edge of 0.9 * 500 = 450.
INSTANTIATE_TEST_SUITE_P(Versions, WorldBoardTest,
                         ::testing::Values(BoardCase{1, 100, 500}, BoardCase{2, 100, 500},
                                           BoardCase{3, 50, 450}),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so there is no space before the number.
                             return "Version" + std::to_string(info.param.version);
                         });

// A zero or negative count in either direction means an empty board, with or without the
// checkerboard. The counts are set on the finished world, so drawing itself has to cope with them.
TEST_F(WorldTest, NoSquaresDrawNothing) {
    scenetest::obliqueOrtho(2600);
    for (int version : {2, 3}) {
        setVersion(version);
        for (const auto& counts : {std::array<int, 2>{0, 10}, {10, 0}, {0, 0}, {-3, 5}, {5, -1}}) {
            World world = makeRunningWorld();
            world.nSquaresX = counts[0];
            world.nSquaresY = counts[1];
            EXPECT_TRUE(scenetest::feedbackPolygons([&] { world.renderGround(); }).empty());
            EXPECT_TRUE(scenetest::feedbackPolygons([&] { world.drawSquares(); }).empty());
        }
    }
}

// An odd grid: the checkerboard starts with a present square at (0, 0) and alternates.
TEST_F(WorldTest, OddGridKeepsTheCheckerboardFromTheCorner) {
    // A 30 x 60 board in 3 x 2 has squares of 10 x 30, shrunk to 9 x 27 in version 3. The squares
    // present there are (0, 0), (1, 1) and (2, 0), those with an even i + j, and the first is
    // centred at (5, 15).
    scenetest::obliqueOrtho(100);
    const World world(Rect3d(Vector3d(-1, -1, -1), Vector3d(1, 1, 1)),
                      Rect3d(Vector3d(0, 0, -10), Vector3d(30, 60, 0)), 3, 2);
    const struct {
        int version;
        std::vector<Vector3d> centres;
        Vector3d size;
    } cases[] = {
        {3, {Vector3d(5, 15, 0), Vector3d(15, 45, 0), Vector3d(25, 15, 0)}, Vector3d(9, 27, 0)},
        {2,
         {Vector3d(5, 15, 0), Vector3d(5, 45, 0), Vector3d(15, 15, 0), Vector3d(15, 45, 0),
          Vector3d(25, 15, 0), Vector3d(25, 45, 0)},
         Vector3d(10, 30, 0)},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        const std::vector<FeedbackPolygon> polygons =
            scenetest::feedbackPolygons([&] { world.drawSquares(); });
        // The polygons per square are derived from the total here, so the total has to divide
        // evenly before the list can be sliced.
        ASSERT_EQ(polygons.size() % c.centres.size(), 0u);
        const size_t perQuad = polygons.size() / c.centres.size();
        for (size_t q = 0; q < c.centres.size(); ++q) {
            const Extent e = scenetest::extentOf(polygons, q * perQuad, perQuad);
            testsupport::expectNear(e.center(), c.centres[q], 1e-4);
            testsupport::expectNear(e.size(), c.size, 1e-4);
        }
    }
}

} // namespace

namespace {

/// The running world with a six-image sky, each face its own colour.
class WorldOrderTest : public WorldTest {
protected:
    // Created with the fixture, so the directory is there when SetUp writes the images into it.
    scenetest::ScratchDir scratch;
    World world = makeRunningWorld();

    void SetUp() override {
        WorldTest::SetUp();
        // None of these is black, the clear colour, so a black pixel can be taken as one the sky
        // did not cover.
        const char* colours[6] = {"200 0 0", "0 200 0", "0 0 200", "200 200 0", "0 200 200", "200 0 200"};
        for (int f = 1; f <= 6; ++f) {
            std::ofstream(scratch.path() + "ordersky000" + std::to_string(f) + ".ppm")
                << "P3\n# one colour\n1 1\n255\n"
                << colours[f - 1] << "\n";
        }
        testing::internal::CaptureStdout();
        world.loadTextures(scratch.path() + "ordersky", PPM);
        testing::internal::GetCapturedStdout();
        // OpenGL never hands out texture name 0, and index 5 is the last face, so a load that
        // stopped early is caught here.
        ASSERT_NE(world.box.textures[5].texId, 0u);
        world.initializeLighting();
        renderer().viewport(0, 0, 800, 600);
        glEnable(GL_DEPTH_TEST);
        // Fragments of equal depth pass, so the later of two coinciding surfaces wins.
        glDepthFunc(GL_LEQUAL);
    }

    /// The frame and depth buffer of one render from eye towards the board's centre.
    std::vector<GLfloat> frame(const Vector3d& eye, bool fromEye) {
        // Both buffers start afresh, so a pixel left undrawn shows the clear values and nothing of
        // the frame before.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer().matrixMode(MatrixStack::Projection);
        renderer().loadIdentity();
        renderer().perspective(30.0, 800.0 / 600.0, 50.0, 100000.0);
        renderer().matrixMode(MatrixStack::ModelView);
        renderer().loadIdentity();
        renderer().lookAt(eye.x, eye.y, eye.z, 0, 0, 0, 0, 0, 1);
        glEnable(GL_LIGHTING);
        // Has to follow lookAt, because OpenGL transforms a light's position by the model-view
        // matrix current at the time of the call.
        world.setLightPositions(Vector3d(250, -1750, 500));
        // With an eye, render may draw the board first; without one it draws the sky first.
        fromEye ? world.render(eye) : world.render();
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        // Five floats a pixel: 800 * 600 * 4 of colour, followed by 800 * 600 of depth.
        std::vector<GLfloat> pixels(800 * 600 * 5);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_FLOAT, pixels.data());
        glReadPixels(0, 0, 800, 600, GL_DEPTH_COMPONENT, GL_FLOAT, pixels.data() + 800 * 600 * 4);
        return pixels;
    }
};

// Drawn from the eye, the board comes first and the sky fills what it leaves: the same colours
// and the same depth at every pixel as the sky drawn first, in every version and from eyes high,
// low, near the sky's wall and far out beyond it (where the sky is drawn first again).
TEST_F(WorldOrderTest, RenderFromTheEyeGivesTheSamePixelsAndDepth) {
    const Vector3d eyes[] = {Vector3d(3000, -4000, 2500), Vector3d(-1200, 800, 60), Vector3d(9900, 9900, 500),
                             Vector3d(0, -6000, 9000), Vector3d(14000, -3000, 4000)};
    for (int version : {1, 2, 3}) {
        setVersion(version);
        for (const Vector3d& eye : eyes) {
            // The two frames are compared exactly, with no tolerance, so even a rounding
            // difference in one depth value fails.
            const std::vector<GLfloat> skyFirst = frame(eye, false);
            const std::vector<GLfloat> boardFirst = frame(eye, true);
            EXPECT_TRUE(skyFirst == boardFirst) << "version " << version << " eye " << eye;
        }
    }
}

// The sky spans z from -9800 to 10200 and its mirror from -10200 to 9800. An eye at z = 10199
// still counts although it is above the mirror's top, so the limits are those of the two together,
// with the walls themselves outside.
TEST_F(WorldOrderTest, HoldsBoardAndEyeOnlyStrictlyInsideTheSkyAndItsMirror) {
    const struct {
        Vector3d eye;
        bool holds;
    } cases[] = {
        {Vector3d(3000, -4000, 2500), true}, {Vector3d(0, 0, -5000), true},
        {Vector3d(9999, 0, 100), true},      {Vector3d(10000, 0, 100), false},
        {Vector3d(0, -10001, 100), false},   {Vector3d(0, 0, 10199), true},
        {Vector3d(0, 0, 10200), false},      {Vector3d(0, 0, -10200), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(world.holdsBoardAndEye(c.eye), c.holds) << c.eye;
    }
    // A board with no squares: the sky alone, unculled, in either order.
    setVersion(2);
    world.nSquaresX = 0;
    const Vector3d eye(3000, -4000, 2500);
    // Culling is switched on beforehand, so the sky has to draw its faces unculled by its own
    // doing and not by luck of the fixture's state.
    glEnable(GL_CULL_FACE);
    const std::vector<GLfloat> skyOnly = frame(eye, true);
    EXPECT_TRUE(frame(eye, false) == skyOnly);
    // Sky colours everywhere: the clear colour (black) shows through no culled face.
    size_t dark = 0;
    // Steps over the RGBA part only, as depth follows it, and leaves alpha out of the sum.
    for (size_t k = 0; k < 800 * 600 * 4; k += 4) {
        dark += skyOnly[k] + skyOnly[k + 1] + skyOnly[k + 2] == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(dark, 0u);
    // The squares are restored first, so that the false expected below can come only from the
    // board's reach: x = -12000 lies beyond the sky's wall at -10000, while the eye itself is well
    // inside.
    world.nSquaresX = 10;
    // A board reaching out of the sky: the sky must be drawn first, whatever the eye.
    world.ground = Rect3d(Vector3d(-12000, -2500, -200), Vector3d(2500, 2500, 0));
    EXPECT_FALSE(world.holdsBoardAndEye(Vector3d(0, 0, 100)));
}

} // namespace
