#include "app/ui/Display.h"
#include "app/input/Input.h"
#include "app/window/WindowRequests.h"
#include "app/SceneSetup.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

namespace {

using apptest::WINDOW_HEIGHT;
using apptest::WINDOW_WIDTH;

class WindowLimitTest : public apptest::SceneTest {
protected:
    void SetUp() override {
        apptest::SceneTest::SetUp();
        display = glXGetCurrentDisplay();
        window = glXGetCurrentDrawable();
        ASSERT_NE(display, nullptr);
        ASSERT_NE(window, 0u);
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        ASSERT_GT(dims[0], 0);
        // Past the limit on both sides, and as wide as X allows.
        tooLarge = 32767;
        ASSERT_GT(tooLarge, dims[0]);
        ASSERT_GT(tooLarge, dims[1]);
    }

    void TearDown() override {
        noteDrawnWindowSize(WINDOW_WIDTH, WINDOW_HEIGHT);
        XResizeWindow(display, window, WINDOW_WIDTH, WINDOW_HEIGHT);
        XSync(display, False);
        apptest::SceneTest::TearDown();
    }

    ::Display* display = nullptr;
    ::Window window = 0;
    unsigned int tooLarge = 0;
};

// Resized behind the program's back by another client: from the reshape that tells of it on, the
// frame is not drawn, and neither is the one F12 would save; back at a size that fits, both are
// drawn again. The frames ask the window system nothing: the reshapes say the size.
TEST_F(WindowLimitTest, NothingIsDrawnWhileTheDrawnWindowIsTooLarge) {
    XResizeWindow(display, window, tooLarge, tooLarge);
    XSync(display, False);
    reshapeDrawnWindow(static_cast<int>(tooLarge), static_cast<int>(tooLarge));
    EXPECT_FALSE(drawScene());
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: Cannot save the frame while the window is larger than the renderer can draw\n");

    XResizeWindow(display, window, WINDOW_WIDTH, WINDOW_HEIGHT);
    XSync(display, False);
    reshapeDrawnWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    EXPECT_TRUE(drawScene());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
