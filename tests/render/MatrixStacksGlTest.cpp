// The matrices that the fixed-function renderer keeps beside the driver are the driver's own, to
// the last bit, after each kind of step the drawing takes: so the view volume, the levels of
// detail and the shadows' scissor, computed from the renderer's copy, decide as they did when the
// matrices were read back from GL.

#include "render/Renderer.h"
#include "render/fixed/FixedRenderer.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A turn's sine and cosine come from the C library, on Linux the same as the driver's (Mesa's), where
// every matrix agrees to the bit. Under Windows' C library a turn may differ from the driver's in
// the last bit; the program's view volume holds no turn (the camera's view and the shadows'
// flattening alone), so its decisions are the same there too.
#ifdef _WIN32
constexpr bool SAME_TRIGONOMETRY = false;
#else
constexpr bool SAME_TRIGONOMETRY = true;
#endif

class MatrixStacksGlTest : public testsupport::GlTest {};

// The renderer's copy and the driver's matrix of each stack: equal, a zero's sign aside; within a
// few units of the last place where exact is false.
void expectSameAsDriver(const std::string& step, bool exact = true) {
    const struct {
        MatrixStack stack;
        GLenum matrix;
        const char* name;
    } stacks[] = {{MatrixStack::ModelView, GL_MODELVIEW_MATRIX, "model-view"},
                  {MatrixStack::Projection, GL_PROJECTION_MATRIX, "projection"}};
    for (const auto& s : stacks) {
        float kept[16];
        GLfloat driver[16];
        renderer().getMatrix(s.stack, kept);
        glGetFloatv(s.matrix, driver);
        for (int k = 0; k < 16; ++k) {
            if (exact) {
                ASSERT_EQ(kept[k], driver[k]) << s.name << " element " << k << " after " << step;
            } else {
                ASSERT_NEAR(kept[k], driver[k], 1e-5 * (1.0 + std::fabs(driver[k])))
                    << s.name << " element " << k << " after " << step;
            }
        }
    }
    int viewport[4];
    GLint driverViewport[4];
    renderer().getViewport(viewport);
    glGetIntegerv(GL_VIEWPORT, driverViewport);
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(viewport[k], driverViewport[k]) << "viewport " << k << " after " << step;
    }
}

// The camera's view and perspective as the display pass loads them, from eyes all round.
TEST_F(MatrixStacksGlTest, CameraViewAndPerspectiveAreTheDriversOwn) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-12000.0, 12000.0);
    std::uniform_real_distribution<double> aspect(0.2, 5.0);
    const Renderer& r = renderer();
    for (int trial = 0; trial < 300; ++trial) {
        r.viewport(0, 0, 640 + trial, 480 + trial / 2);
        r.loadIdentity();
        r.lookAt(place(random), place(random), place(random), place(random), place(random),
                 place(random) / 10.0, 0.0, 0.0, 1.0);
        r.matrixMode(MatrixStack::Projection);
        r.loadIdentity();
        r.perspective(30.0f, static_cast<float>(aspect(random)), 50.0f, 100000.0f);
        r.matrixMode(MatrixStack::ModelView);
        expectSameAsDriver("view " + std::to_string(trial));
    }
}

// Every step of the matrix entries, in random sequences under a camera's view.
TEST_F(MatrixStacksGlTest, EveryStepIsTheDriversOwn) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_int_distribution<int> pick(0, 7);
    const Renderer& r = renderer();
    const float shadow[16] = {10, 0, 0, 0, 0, 10, 0, 0, 5, 5, 0, 0, -5, -5, 10, 10};
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"translate", [&] { r.translate(value(random), value(random), value(random)); }},
        {"rotate about z", [&] { r.rotate(angle(random), 0.0f, 0.0f, value(random) > 0 ? 1.0f : -1.0f); }},
        {"rotate about an axis",
         [&] {
             r.rotate(angle(random), value(random) / 3000.0f, value(random) / 3000.0f,
                      value(random) / 3000.0f);
         }},
        {"rotate about x", [&] { r.rotate(angle(random), value(random), 0.0f, 0.0f); }},
        {"rotate about y", [&] { r.rotate(angle(random), 0.0f, value(random), 0.0f); }},
        {"scale", [&] { r.scale(value(random) / 100.0f, value(random) / 100.0f, value(random) / 100.0f); }},
        {"the shadow matrix", [&] { r.multMatrix(shadow); }},
        {"ortho", [&] { r.ortho(0.0, 800.0, 600.0, 0.0, -1.0, 1.0); }},
    };
    for (int trial = 0; trial < 200; ++trial) {
        r.loadIdentity();
        r.lookAt(250.0, -1750.0 - trial, 4000.0, 250.0, -1750.0, 50.0, 0.0, 0.0, 1.0);
        r.pushMatrix();
        bool turned = false;
        for (int k = 0; k < 6; ++k) {
            const int picked = pick(random);
            const auto& step = steps[static_cast<std::size_t>(picked)];
            step.second();
            turned = turned || std::strncmp(step.first, "rotate", 6) == 0;
            expectSameAsDriver(std::string(step.first) + " in trial " + std::to_string(trial),
                               SAME_TRIGONOMETRY || !turned);
        }
        r.popMatrix();
        expectSameAsDriver("a pop in trial " + std::to_string(trial));
    }
}

// The stacks keep GL's depth rules: a pop of the last matrix changes nothing, nor a push past the
// deepest, and the text's saved state gives back the matrix mode.
TEST_F(MatrixStacksGlTest, StackLimitsAndSavedModeAreTheDriversOwn) {
    const Renderer& r = renderer();
    r.loadIdentity();
    r.translate(1.0f, 2.0f, 3.0f);
    r.popMatrix();
    expectSameAsDriver("a pop of the last matrix");
    testsupport::clearGlErrors();
    for (int k = 0; k < 40; ++k) {
        r.pushMatrix();
        r.translate(1.0f, 0.0f, 0.0f);
    }
    for (int k = 0; k < 40; ++k) {
        r.popMatrix();
    }
    expectSameAsDriver("pushes past the deepest");
    testsupport::clearGlErrors();
    r.matrixMode(MatrixStack::Projection);
    r.saveState();
    r.matrixMode(MatrixStack::ModelView);
    r.restoreState();
    r.translate(5.0f, 6.0f, 7.0f);
    r.matrixMode(MatrixStack::ModelView);
    expectSameAsDriver("a translation after the saved mode came back");
}

} // namespace
