#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "math/Angles.h"
#include "SceneSetup.h"
#include "support/GlContext.h"
#include "support/SceneContext.h"
#include "support/ScratchDir.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr double DEG = PI / 180.0;

// Runs first in its own binary, before anything has called init or moved the scene.
TEST(SceneStartupTest, ObjectsAreBuiltBeforeMainWithTheirLiteralValues) {
    testsupport::expectNear(BALLOON_START, Vector3d(250.0, -1750.0, 500.0), 0.0);
    testsupport::expectNear(world.box.bounds.lo, Vector3d(-10000.0, -10000.0, -10000.0), 0.0);
    testsupport::expectNear(world.box.bounds.hi, Vector3d(10000.0, 10000.0, 10000.0), 0.0);
    testsupport::expectNear(world.ground.lo, Vector3d(-2500.0, -2500.0, -200.0), 0.0);
    testsupport::expectNear(world.ground.hi, Vector3d(2500.0, 2500.0, 0.0), 0.0);
    EXPECT_EQ(world.nSquaresX, 10);
    EXPECT_EQ(world.nSquaresY, 10);
    EXPECT_FALSE(world.box.singleImage);
    EXPECT_EQ(balloon.radius, 50.0);
    testsupport::expectNear(balloon.position, BALLOON_START, 0.0);
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    EXPECT_EQ(objects.size(), 0);
    // The default camera, which init replaces whole.
    EXPECT_EQ(camera.baseDistance, 1.0);
    EXPECT_EQ(camera.aspect, 1.0f);
}

/// Expects the camera init builds.
void expectStartCamera() {
    // Around the balloon's start, four times farther out than the base distance; the aspect is
    // 800 / 600 in floating point, not the 1 of an integer division.
    testsupport::expectNear(camera.center, BALLOON_START, 0.0);
    testsupport::expectNear(camera.target, BALLOON_START, 0.0);
    EXPECT_NEAR(camera.angle, 315.0 * DEG, 1e-12);
    EXPECT_NEAR(camera.elevation, 35.0 * DEG, 1e-12);
    EXPECT_EQ(camera.baseDistance, 2000.0);
    EXPECT_EQ(camera.trueDistance, 8000.0);
    EXPECT_EQ(camera.fovy, 30.0f);
    EXPECT_EQ(camera.aspect, 800.0f / 600.0f);
    EXPECT_EQ(camera.zNear, 50.0f);
    EXPECT_EQ(camera.zFar, 100000.0f);
}

class SceneInitTest : public testsupport::GlTest {};

TEST_F(SceneInitTest, SetsUpTheGlStateObstaclesLightsCameraAndSky) {
    apptest::ensureSceneInitialised();

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    const struct {
        GLenum name;
        GLint value;
    } state[] = {
        {GL_DEPTH_FUNC, GL_LEQUAL},
        {GL_SHADE_MODEL, GL_SMOOTH},
        {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
    };
    for (const auto& s : state) {
        GLint value = 0;
        glGetIntegerv(s.name, &value);
        EXPECT_EQ(value, s.value) << "state 0x" << std::hex << s.name;
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));

    // The three spheres of the test objects file, in file order.
    ASSERT_EQ(objects.size(), 3);
    testsupport::expectNear(objects[0].position, apptest::OBSTACLE_ON_SQUARE, 0.0);

    expectStartCamera();

    EXPECT_TRUE(world.box.singleImage);
    EXPECT_EQ(world.box.imageType, BMP);
    EXPECT_NE(world.box.textures[0].texId, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void noRedisplay() {}

// Tests start from resetGlobals: whatever an earlier test moved, the scene is back as start-up
// left it, with the zoom counters at zero.
TEST_F(SceneInitTest, ResetGlobalsPutsBackTheSceneAsStartUpLeftIt) {
    apptest::ensureSceneInitialised();
    balloon.position = Vector3d(1.0, 2.0, 3.0);
    balloon.velocity = Vector3d(4.0, 5.0, 6.0);
    camera = Camera();
    Camera::zoomInCount = 7;
    Camera::zoomOutCount = 9;
    winWidth = 320;
    winHeight = 100;
    setVersion(1);
    postRedisplay = noRedisplay;

    testsupport::resetGlobals();
    testsupport::expectNear(balloon.position, BALLOON_START, 0.0);
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    EXPECT_EQ(balloon.radius, 50.0);
    expectStartCamera();
    EXPECT_EQ(Camera::zoomInCount, 0);
    EXPECT_EQ(Camera::zoomOutCount, 0);
    EXPECT_EQ(getVersion(), 3);
    EXPECT_EQ(postRedisplay, &glutPostRedisplay);
    EXPECT_EQ(objects.size(), 3) << "the obstacles init read stay";
}

// init reads the obstacles before it opens the sky image: which file is missing decides which
// message ends the start-up.
TEST(SceneInitFailureTest, MissingObjectsFileStopsBeforeTheSkyImage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        bool objectsFile;
        bool skyImage;
        const char* message;
    } cases[] = {
        {false, false,
         "File: Resources/objects\\.txt\nError: Cannot open object file\nNo such file or directory\n"},
        {false, true,
         "File: Resources/objects\\.txt\nError: Cannot open object file\nNo such file or directory\n"},
        {true, false, "File Resources/skybox-clouds\\.bmp cannot be read or illegal format\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                testsupport::ensureGlWindow(apptest::WINDOW_WIDTH, apptest::WINDOW_HEIGHT);
                const std::string folder = testsupport::makeLastingFolder();
                apptest::writeResources(folder, c.objectsFile, c.skyImage);
                if (chdir(folder.c_str()) != 0) {
                    std::exit(3);
                }
                init();
                std::exit(4); // started although a file is missing
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

} // namespace
