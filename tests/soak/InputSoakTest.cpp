// Drives the running program's own input handlers and frame step in a real window with random
// input for many frames, drawing now and then, and checks that the balloon's and the camera's
// state stays finite and that the drawing raises no OpenGL error.

#include "app/ui/Display.h"
#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "SoakChecks.h"
#include "support/GlContext.h"
#include "support/SceneContext.h"

#include <GL/freeglut.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Every key of the banner but the quit keys and "f" (full screen would resize the test window;
// the program soak covers it), and two upper-case look-alikes that do nothing.
const unsigned char KEYS[] = {' ', '+', '-', '1', '2', '3', 'd', 'c', 'x', 'v', 'o', 'i', 'u', 'y', 'D', 'Q'};
const int ARROWS[] = {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT};

constexpr int DRAW_EVERY = 500;       // frames between two drawn frames
constexpr double LONGEST_FRAME = 0.2; // seconds; beyond the frame loop's cut at 0.1

struct InputSoakCase {
    const char* name;
    uint64_t seed;
    int frames;
    /// A key held down before the frames start (0 for none), and for how many repeats.
    unsigned char heldKey;
    int repeats;
};

void PrintTo(const InputSoakCase& c, std::ostream* out) { *out << c.name << " (seed " << c.seed << ")"; }

class InputSoakTest : public ::testing::TestWithParam<InputSoakCase> {
protected:
    // The real start-up, once: OpenGL state, the standard obstacles, lights, camera, sky image.
    static void SetUpTestSuite() {
        testsupport::ensureGlWindow();
        obstFileName = NIMBREL_OBJECTS_FILE;
        textureSkyBoxName = NIMBREL_SKY_BASE_NAME;
        init();
    }

    void SetUp() override { testsupport::ensureGlWindow(); }

    void TearDown() override { reshapeWindow(800, 600); }

    testsupport::SceneContext context;
};

TEST_P(InputSoakTest, StateStaysFiniteAndDrawingRaisesNoGlError) {
    const InputSoakCase& param = GetParam();
    std::mt19937_64 rng(param.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto chance = [&](double p) { return unit(rng) < p; };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };

    for (int i = 0; i < param.repeats; ++i) {
        keyboardFn(param.heldKey, 0, 0);
    }

    testing::internal::CaptureStderr();
    std::string fault;
    int frame = 0;
    for (; frame < param.frames && fault.empty(); ++frame) {
        if (chance(0.2)) {
            keyboardFn(KEYS[pick(sizeof KEYS)], 0, 0);
        }
        if (chance(0.1)) {
            keyboardSpecialFn(ARROWS[pick(4)], 0, 0);
        }
        if (chance(0.02)) {
            // A drag with the left button, or a right or middle click.
            const int button = chance(0.6)   ? GLUT_LEFT_BUTTON
                               : chance(0.5) ? GLUT_RIGHT_BUTTON
                                             : GLUT_MIDDLE_BUTTON;
            mouseFn(button, GLUT_DOWN, pick(800), pick(600));
            for (int k = pick(10); k > 0; --k) {
                mouseMotionFn(pick(3000) - 1000, pick(3000) - 1000);
            }
            mouseFn(button, GLUT_UP, pick(800), pick(600));
        }
        if (chance(0.002)) {
            // Reshapes down to no width or height at all, as a minimised window can report.
            reshapeWindow(chance(0.2) ? 0 : 1 + pick(2000), chance(0.3) ? 0 : 1 + pick(1200));
        }

        double dt = unit(rng) * LONGEST_FRAME;
        if (chance(0.01)) {
            dt = 0.0;
        }
        advanceFrame(dt);
        if (frame % DRAW_EVERY == 0) {
            displayFn();
        }

        fault = soaktest::firstNonFinite(balloon, camera);
        if (fault.empty() && !isPaused) {
            fault = soaktest::firstBrokenLimit(balloon);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fault, "") << "frame " << frame << ", version " << getVersion() << ", speed factor "
                         << speedupFactor << ": " << soaktest::describe(balloon, camera);
    EXPECT_THAT(err, ::testing::Not(::testing::HasSubstr("OpenGL error")));

    // A key held down never leaves the opposite one without effect.
    if (param.heldKey != 0) {
        const double before = speedupFactor;
        keyboardFn(param.heldKey == '+' ? '-' : '+', 0, 0);
        EXPECT_NE(speedupFactor, before);
    }
}

const InputSoakCase INPUT_SOAK_CASES[] = {
    {"RandomInput", 11, 40000, 0, 0},
    {"RandomInputAgain", 12, 40000, 0, 0},
    // Key repeat with "+" or "-" held down for about five minutes.
    {"PlusHeldDown", 13, 5000, '+', 8000},
    {"MinusHeldDown", 14, 5000, '-', 8000},
};

INSTANTIATE_TEST_SUITE_P(HandlersAndFrames, InputSoakTest, ::testing::ValuesIn(INPUT_SOAK_CASES),
                         [](const ::testing::TestParamInfo<InputSoakCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
