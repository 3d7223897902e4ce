#include "app/ui/Display.h"
#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/window/InputCodes.h"
#include "app/ui/Overlay.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "math/Angles.h"
#include "sim/step/Step.h"
#include "app/SceneSetup.h"
#include "app/window/WindowRequests.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double DEG = PI / 180.0;
// 20 units per second split evenly over x and y: the camera looks from azimuth 315 degrees, so
// the horizontal direction from its eye to the balloon is (-1, 1) / sqrt(2).
constexpr double H = 20.0 / 1.4142135623730951;

int redisplays = 0;
void countRedisplay() { ++redisplays; }

// The handlers act on the scene with the start camera in place.
class InputTest : public apptest::SceneTest {
protected:
    void SetUp() override {
        apptest::SceneTest::SetUp();
        redisplays = 0;
        postRedisplay = countRedisplay;
    }

    void TearDown() override {
        postRedisplay = glutPostRedisplay;
        overlayShown = false;
    }

    // Lets freeglut deliver what the handlers asked for (a posted redisplay among it).
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            glutMainLoopEvent();
        }
    }
};

// What one key changes; everything not named stays as resetScene left it.
struct KeyCase {
    unsigned char key;
    Vector3d velocity;
    double elevationDeg;
    double distanceFactor;
    bool paused;
    double speedup;
    int version;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "key " << static_cast<int>(c.key); }

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

const KeyCase keyCases[] = {
    {' ', Vector3d(), 35, 1, true, 1, 3},
    {'+', Vector3d(), 35, 1, false, 1.1, 3},
    {'=', Vector3d(), 35, 1, false, 1.1, 3}, // the key "+" is on, unshifted
    {'-', Vector3d(), 35, 1, false, 0.9, 3},
    {'1', Vector3d(), 35, 1, false, 1, 1},
    {'2', Vector3d(), 35, 1, false, 1, 2},
    {'3', Vector3d(), 35, 1, false, 1, 3},
    {'d', Vector3d(-H, H, 0), 35, 1, false, 1, 3},
    {'c', Vector3d(H, -H, 0), 35, 1, false, 1, 3},
    {'x', Vector3d(-H, -H, 0), 35, 1, false, 1, 3},
    {'v', Vector3d(H, H, 0), 35, 1, false, 1, 3},
    // The start view is at the outer zoom bound already (ZoomTest covers "o" within the bounds).
    {'o', Vector3d(), 35, 1, false, 1, 3},
    {'i', Vector3d(), 35, 0.99, false, 1, 3},
    {'u', Vector3d(), 36, 1, false, 1, 3},
    {'y', Vector3d(), 34, 1, false, 1, 3},
    // Keys are matched exactly: upper case and unbound keys change nothing.
    {'Q', Vector3d(), 35, 1, false, 1, 3},
    {'D', Vector3d(), 35, 1, false, 1, 3},
    {'F', Vector3d(), 35, 1, false, 1, 3},
    {'O', Vector3d(), 35, 1, false, 1, 3},
    {'U', Vector3d(), 35, 1, false, 1, 3},
    {'a', Vector3d(), 35, 1, false, 1, 3},
    {'4', Vector3d(), 35, 1, false, 1, 3},
    {'\r', Vector3d(), 35, 1, false, 1, 3},
};

TEST_P(KeyTest, ChangesOnlyItsTargetAndRequestsARedisplay) {
    const KeyCase& c = GetParam();
    keyboardFn(c.key, 0, 0);
    settle();

    testsupport::expectNear(balloon.velocity, c.velocity, 1e-12);
    testsupport::expectNear(balloon.position, BALLOON_START, 0.0);
    EXPECT_NEAR(camera.elevation, c.elevationDeg * DEG, 1e-12);
    EXPECT_NEAR(camera.angle, 315.0 * DEG, 1e-12);
    EXPECT_NEAR(camera.baseDistance, 2000.0 * c.distanceFactor, 1e-9);
    EXPECT_NEAR(camera.trueDistance, 8000.0 * c.distanceFactor, 1e-9);
    EXPECT_EQ(isPaused, c.paused);
    EXPECT_NEAR(speedupFactor, c.speedup, 1e-15);
    EXPECT_EQ(getVersion(), c.version);
    EXPECT_FALSE(doFullScreen);
    EXPECT_EQ(redisplays, 1);
}

std::string keyName(const ::testing::TestParamInfo<KeyCase>& info) {
    const unsigned char k = info.param.key;
    if (std::isalnum(k)) {
        return std::string("Key_") + static_cast<char>(k);
    }
    switch (k) {
    case ' ': return "Space";
    case '+': return "Plus";
    case '=': return "Equals";
    case '-': return "Minus";
    case '\r': return "Return";
    case 27: return "Escape";
    default: return "Code" + std::to_string(k);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBinding, KeyTest, ::testing::ValuesIn(keyCases), keyName);

TEST_F(InputTest, SpaceTwiceResumes) {
    keyboardFn(' ', 0, 0);
    keyboardFn(' ', 0, 0);
    EXPECT_FALSE(isPaused);
}

TEST_F(InputTest, SpeedKeysCompoundAndAreNotInverse) {
    const struct {
        const char* keys;
        double factor;
    } cases[] = {{"+++", 1.331}, {"+-", 0.99}, {"-+", 0.99}, {"--", 0.81}};
    for (const auto& c : cases) {
        speedupFactor = 1.0;
        for (const char* k = c.keys; *k != '\0'; ++k) {
            keyboardFn(static_cast<unsigned char>(*k), 0, 0);
        }
        EXPECT_NEAR(speedupFactor, c.factor, 1e-12) << c.keys;
    }
}

TEST_F(InputTest, SteeringFollowsTheCameraAfterItTurns) {
    // From azimuth 45 degrees the eye is on the +x, +y side: "d" pushes towards -x, -y.
    camera.rotate(90.0);
    camera.updateEye(0.0);
    keyboardFn('d', 0, 0);
    testsupport::expectNear(balloon.velocity, Vector3d(-H, -H, 0), 1e-9);
}

TEST(QuitKeyTest, QAndEscapeEndTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const unsigned char key : {static_cast<unsigned char>('q'), static_cast<unsigned char>(27)}) {
        EXPECT_EXIT(
            {
                apptest::ensureSceneInitialised();
                keyboardFn(key, 0, 0);
            },
            ::testing::ExitedWithCode(0), "")
            << "key " << static_cast<int>(key);
    }
}

// Each arrow key and its letter push the balloon alike; special keys never ask for a redisplay.
class ArrowKeyTest : public InputTest, public ::testing::WithParamInterface<std::pair<int, unsigned char>> {};

TEST_P(ArrowKeyTest, EqualsItsLetter) {
    const auto [arrow, letter] = GetParam();
    keyboardFn(letter, 0, 0);
    const Vector3d byLetter = balloon.velocity;
    settle();
    apptest::resetScene();
    redisplays = 0;
    postRedisplay = countRedisplay; // the reset puts back GLUT's own

    keyboardSpecialFn(arrow, 0, 0);
    settle();
    testsupport::expectNear(balloon.velocity, byLetter, 0.0);
    EXPECT_GT(byLetter.length(), 19.9);
    EXPECT_EQ(redisplays, 0);
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowKeyTest,
                         ::testing::Values(std::make_pair(GLUT_KEY_UP, 'd'),
                                           std::make_pair(GLUT_KEY_DOWN, 'c'),
                                           std::make_pair(GLUT_KEY_LEFT, 'x'),
                                           std::make_pair(GLUT_KEY_RIGHT, 'v')),
                         [](const ::testing::TestParamInfo<std::pair<int, unsigned char>>& info) {
                             const int k = info.param.first;
                             const char* arrow = k == GLUT_KEY_UP     ? "Up"
                                                 : k == GLUT_KEY_DOWN ? "Down"
                                                 : k == GLUT_KEY_LEFT ? "Left"
                                                                      : "Right";
                             return std::string(arrow) + "_" + static_cast<char>(info.param.second);
                         });

TEST_F(InputTest, OtherSpecialKeysDoNothing) {
    for (const int key : {GLUT_KEY_F1, GLUT_KEY_F11, GLUT_KEY_HOME, GLUT_KEY_PAGE_UP, GLUT_KEY_INSERT}) {
        keyboardSpecialFn(key, 0, 0);
    }
    settle();
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    EXPECT_NEAR(camera.angle, 315.0 * DEG, 0.0);
    EXPECT_NEAR(camera.elevation, 35.0 * DEG, 0.0);
    EXPECT_EQ(redisplays, 0);
}

TEST_F(InputTest, LeftDragTurnsAThirdOfADegreePerPixel) {
    mouseFn(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 200);
    EXPECT_TRUE(mouseCameraCtl);
    // The first motion counts from the press.
    mouseMotionFn(130, 200);
    EXPECT_NEAR(camera.angle, 325.0 * DEG, 1e-12);
    EXPECT_NEAR(camera.elevation, 35.0 * DEG, 1e-12);
    // Window y grows downwards: dragging down raises the camera.
    mouseMotionFn(130, 203);
    EXPECT_NEAR(camera.angle, 325.0 * DEG, 1e-12);
    EXPECT_NEAR(camera.elevation, 36.0 * DEG, 1e-12);
    mouseMotionFn(129, 197);
    EXPECT_NEAR(camera.angle, (325.0 - 1.0 / 3.0) * DEG, 1e-12);
    EXPECT_NEAR(camera.elevation, 34.0 * DEG, 1e-12);
    EXPECT_EQ(mouseOldX, 130);
    EXPECT_EQ(mouseOldY, 203);
    EXPECT_EQ(mouseNewX, 129);
    EXPECT_EQ(mouseNewY, 197);
    settle();
    EXPECT_GE(redisplays, 1);

    mouseFn(GLUT_LEFT_BUTTON, GLUT_UP, 129, 197);
    EXPECT_FALSE(mouseCameraCtl);
    mouseMotionFn(400, 400);
    EXPECT_NEAR(camera.angle, (325.0 - 1.0 / 3.0) * DEG, 1e-12);
    EXPECT_NEAR(camera.elevation, 34.0 * DEG, 1e-12);
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
}

TEST_F(InputTest, RightPressBoostsOnceAndOtherButtonsDoNotDrag) {
    const struct {
        int button;
        double boosts;
    } cases[] = {{GLUT_RIGHT_BUTTON, 1.0}, {GLUT_MIDDLE_BUTTON, 0.0}};
    for (const auto& c : cases) {
        apptest::resetScene();
        mouseFn(c.button, GLUT_DOWN, 10, 10);
        mouseMotionFn(70, 40);
        mouseMotionFn(100, 100);
        mouseFn(c.button, GLUT_UP, 100, 100);
        testsupport::expectNear(balloon.velocity, Vector3d(0, 0, 50.0 * c.boosts), 0.0);
        EXPECT_NEAR(camera.angle, 315.0 * DEG, 0.0) << "button " << c.button;
        EXPECT_NEAR(camera.elevation, 35.0 * DEG, 0.0) << "button " << c.button;
        EXPECT_FALSE(mouseCameraCtl);
    }
    settle();
    EXPECT_EQ(redisplays, 0);
}

// The zoom keys and the wheel keep both camera distances between twice the balloon's radius
// (100) and 8000; a distance that the automatic zoom took beyond a bound is not pushed further.
struct ZoomCase {
    const char* name;
    double baseBefore, trueBefore;
    std::function<void()> press; // one press of a key or one notch of the wheel
    int presses;
    double baseAfter, trueAfter;
};

void keyO() { keyboardFn('o', 0, 0); }
void keyI() { keyboardFn('i', 0, 0); }
void wheelUp() {
    mouseFn(WHEEL_UP_BUTTON, GLUT_DOWN, 5, 5);
    mouseFn(WHEEL_UP_BUTTON, GLUT_UP, 5, 5);
}
void wheelDown() {
    mouseFn(WHEEL_DOWN_BUTTON, GLUT_DOWN, 5, 5);
    mouseFn(WHEEL_DOWN_BUTTON, GLUT_UP, 5, 5);
}

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomTest : public InputTest, public ::testing::WithParamInterface<ZoomCase> {};

const double P99 = std::pow(0.99, 10);
const double P101 = std::pow(1.01, 10);

const ZoomCase zoomCases[] = {
    // Within the bounds every press is the 1 % of Camera::zoomOut.
    {"OTenTimesWithin", 2000, 2000, keyO, 10, 2000 * P101, 2000 * P101},
    {"ITenTimesWithin", 2000, 2000, keyI, 10, 2000 * P99, 2000 * P99},
    {"WheelDownLikeO", 2000, 2000, wheelDown, 10, 2000 * P101, 2000 * P101},
    {"WheelUpLikeI", 2000, 2000, wheelUp, 10, 2000 * P99, 2000 * P99},
    // Held down: the eye stops outside the balloon and inside the sky box.
    {"IHeldStopsAtTwiceTheRadius", 2000, 2000, keyI, 2000, 100, 100},
    {"WheelUpHeldStopsAtTwiceTheRadius", 2000, 2000, wheelUp, 2000, 100, 100},
    {"OHeldStopsAt8000", 2000, 2000, keyO, 700, 8000, 8000},
    {"WheelDownHeldStopsAt8000", 2000, 2000, wheelDown, 700, 8000, 8000},
    // The start view: the true distance is at the outer bound, the base distance nearer.
    {"OAtTheStartView", 2000, 8000, keyO, 5, 2000, 8000},
    {"IHeldFromTheStartView", 2000, 8000, keyI, 2000, 100, 400},
    // The automatic zoom went beyond 8000: no farther by hand, nearer as usual.
    {"OBeyondTheAutomaticZoom", 2000, 9000, keyO, 3, 2000, 9000},
    {"IBeyondTheAutomaticZoom", 2000, 9000, keyI, 10, 2000 * P99, 9000 * P99},
};

TEST_P(ZoomTest, StaysWithinTheBounds) {
    const ZoomCase& c = GetParam();
    camera.baseDistance = c.baseBefore;
    camera.trueDistance = c.trueBefore;
    for (int i = 0; i < c.presses; ++i) {
        c.press();
    }
    EXPECT_NEAR(camera.baseDistance, c.baseAfter, 1e-9 * c.baseAfter);
    EXPECT_NEAR(camera.trueDistance, c.trueAfter, 1e-9 * c.trueAfter);
    EXPECT_GE(camera.baseDistance, 100.0 * (1 - 1e-12));
    EXPECT_LE(camera.trueDistance, std::max(c.trueBefore, 8000.0) * (1 + 1e-12));
    // Every press and notch asks for a redisplay; a wheel's release does not.
    EXPECT_EQ(redisplays, c.presses);
}

INSTANTIATE_TEST_SUITE_P(KeysAndWheel, ZoomTest, ::testing::ValuesIn(zoomCases),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

TEST_F(InputTest, EyeStaysOutsideTheBalloonAfterZoomingInAndSwitchingVersion) {
    // Zoomed in as far as the keys go in version 1, where the true distance stays four times the
    // base one; version 3's automatic zoom then closes in on the base distance.
    setVersion(1);
    for (int i = 0; i < 3000; ++i) {
        keyboardFn('i', 0, 0);
    }
    setVersion(3);
    for (int i = 0; i < 3000; ++i) {
        // The target a little above the orbit centre, near the middle of the view.
        camera.setTarget(balloon.position + Vector3d(0.0, 0.0, 1.0), balloon.position);
        camera.updateEye(0.0);
    }
    EXPECT_NEAR(camera.trueDistance, 100.0, 1e-6);
    EXPECT_GE((camera.eye - balloon.position).length(), 2.0 * balloon.radius * (1 - 1e-9));
}

TEST_F(InputTest, OtherMouseButtonsKeepTheirBehaviourBesideTheWheel) {
    mouseFn(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 5, 5);
    mouseFn(WHEEL_UP_BUTTON, GLUT_UP, 5, 5);
    mouseFn(5, GLUT_DOWN, 5, 5); // a tilt wheel or extra button
    EXPECT_NEAR(camera.trueDistance, 8000.0, 0.0);
    EXPECT_NEAR(camera.baseDistance, 2000.0, 0.0);
    testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
    EXPECT_EQ(redisplays, 0);
}

TEST_F(InputTest, RPutsTheBalloonBackAtItsStartAtRest) {
    for (const bool paused : {false, true}) {
        apptest::resetScene();
        postRedisplay = countRedisplay; // the reset puts back GLUT's own
        isPaused = paused;
        balloon.position = Vector3d(-900.0, 1200.0, 37.0);
        balloon.velocity = Vector3d(30.0, -40.0, 5.0);
        balloon.angularVelocity = Vector3d(0.5, 0.25, -1.0);
        balloon.orientation = Quaternion(40.0, Vector3d(1.0, 0.0, 0.0));
        redisplays = 0;
        keyboardFn('r', 0, 0);
        testsupport::expectNear(balloon.position, BALLOON_START, 0.0);
        testsupport::expectNear(balloon.velocity, Vector3d(), 0.0);
        testsupport::expectNear(balloon.angularVelocity, Vector3d(), 0.0);
        EXPECT_EQ(balloon.orientation.s, 1.0);
        testsupport::expectNear(balloon.orientation.v, Vector3d(), 0.0);
        EXPECT_EQ(balloon.radius, 50.0);
        EXPECT_EQ(isPaused, paused);
        EXPECT_EQ(redisplays, 1);
    }
}

TEST_F(InputTest, HTogglesTheOverlayWithARedisplay) {
    EXPECT_FALSE(overlayShown);
    keyboardFn('h', 0, 0);
    EXPECT_TRUE(overlayShown);
    keyboardFn('h', 0, 0);
    EXPECT_FALSE(overlayShown);
    keyboardFn('H', 0, 0);
    EXPECT_FALSE(overlayShown);
    EXPECT_EQ(redisplays, 3);
}

TEST_F(InputTest, ReshapeSetsViewportSizeAndAspect) {
    const struct {
        int width, height;
        float aspect;
    } cases[] = {
        {1000, 500, 2.0f},
        {800, 600, 800.0f / 600.0f},
        // No height, no aspect ratio: the previous one (800 / 600) stays.
        {640, 0, 800.0f / 600.0f},
        {300, 600, 0.5f},
    };
    for (const auto& c : cases) {
        reshapeWindow(c.width, c.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        EXPECT_EQ(winWidth, c.width);
        EXPECT_EQ(winHeight, c.height);
        EXPECT_EQ(camera.aspect, c.aspect) << c.width << " x " << c.height;
        EXPECT_FALSE(std::isnan(camera.aspect));
    }
}

TEST_F(InputTest, NextFrameAfterReshapeUsesTheNewAspect) {
    reshapeWindow(1000, 500);
    drawScene();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // gluPerspective puts f / aspect in [0] and f in [5].
    EXPECT_NEAR(projection[5] / projection[0], 2.0, 1e-6);
    testsupport::clearGlErrors();
}

bool hasSize(int width, int height) {
    return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
}

bool hasGeometry(int x, int y, int width, int height) {
    return glutGet(GLUT_WINDOW_X) == x && glutGet(GLUT_WINDOW_Y) == y && hasSize(width, height);
}

TEST_F(InputTest, FullScreenTwiceReturnsToTheStartWindow) {
    glutReshapeFunc(reshapeWindow);
    glutPositionWindow(300, 40);
    glutReshapeWindow(500, 400);
    ASSERT_TRUE(testsupport::eventually([] { return hasGeometry(300, 40, 500, 400); }));

    keyboardFn('f', 0, 0);
    EXPECT_TRUE(doFullScreen);
    // The screen exactly, with no window manager to place it as well.
    EXPECT_TRUE(testsupport::eventually([] {
        return hasGeometry(0, 0, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    })) << glutGet(GLUT_WINDOW_WIDTH)
        << " x " << glutGet(GLUT_WINDOW_HEIGHT) << " at " << glutGet(GLUT_WINDOW_X) << ", "
        << glutGet(GLUT_WINDOW_Y);

    keyboardFn('f', 0, 0);
    EXPECT_FALSE(doFullScreen);
    // The window is back where it started, and the reshape that says so has reached the program.
    EXPECT_TRUE(testsupport::eventually([] {
        return hasGeometry(100, 100, 800, 600) && winWidth == 800 && winHeight == 600;
    })) << glutGet(GLUT_WINDOW_WIDTH)
        << " x " << glutGet(GLUT_WINDOW_HEIGHT) << " at " << glutGet(GLUT_WINDOW_X) << ", "
        << glutGet(GLUT_WINDOW_Y) << "; reshaped to " << winWidth << " x " << winHeight;
}

// Running, "." and "," would be undone by the next frame at once: they do nothing.
TEST_F(InputTest, WhileRunningNeitherStepKeyStepsAFrame) {
    for (int i = 0; i < 5; ++i) {
        stepScene(0.016);
    }
    const FrameState before = captureFrameState();
    keyboardFn('.', 0, 0);
    keyboardFn(',', 0, 0);
    EXPECT_TRUE(sameFrameState(before, captureFrameState()));
}

} // namespace
