#include "app/Display.h"
#include "app/Input.h"
#include "SceneSetup.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using apptest::WINDOW_HEIGHT;
using apptest::WINDOW_WIDTH;

// The X server's size of the test window, asked on its own connection.
void windowSize(::Display* display, ::Window window, unsigned int& width, unsigned int& height) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
}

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
        XResizeWindow(display, window, WINDOW_WIDTH, WINDOW_HEIGHT);
        XSync(display, False);
        apptest::SceneTest::TearDown();
    }

    ::Display* display = nullptr;
    ::Window window = 0;
    unsigned int tooLarge = 0;
};

// Resized behind the program's back, with no reshape yet: the frame is not drawn, and neither is
// the one F12 would save; back at a size that fits, both are drawn again.
TEST_F(WindowLimitTest, NothingIsDrawnWhileTheServerHasTheWindowTooLarge) {
    XResizeWindow(display, window, tooLarge, tooLarge);
    XSync(display, False);
    EXPECT_FALSE(drawScene());
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: Cannot save the frame while the window is larger than the renderer can draw\n");

    XResizeWindow(display, window, WINDOW_WIDTH, WINDOW_HEIGHT);
    XSync(display, False);
    EXPECT_TRUE(drawScene());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A window manager or any other client may resize the window at any moment, also between the
// program's own check of the size and the renderer's query of it. Another connection flips the
// window across the limit, holding each size for about a millisecond (a frame here takes a few),
// while frames are drawn and swapped: each frame is drawn at a size that fits or not at all. Were
// the renderer ever to take the large size, it would crash this process.
TEST_F(WindowLimitTest, FramesHoldWhileAnotherClientResizesTheWindowPastTheLimit) {
    ::Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> flips{0};
    std::thread resizer([&] {
        while (!stop) {
            XResizeWindow(other, window, tooLarge, tooLarge);
            XSync(other, False);
            std::this_thread::sleep_for(std::chrono::microseconds(700 + 97 * (flips % 7)));
            XResizeWindow(other, window, WINDOW_WIDTH, WINDOW_HEIGHT);
            XSync(other, False);
            std::this_thread::sleep_for(std::chrono::microseconds(500 + 89 * (flips % 11)));
            ++flips;
        }
    });
    int drawn = 0;
    int held = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (flips < 300 && std::chrono::steady_clock::now() < deadline) {
        if (drawScene()) {
            ++drawn;
            glutSwapBuffers();
        } else {
            ++held;
        }
    }
    stop = true;
    resizer.join();
    XCloseDisplay(other);

    unsigned int width = 0;
    unsigned int height = 0;
    windowSize(display, window, width, height);
    EXPECT_EQ(width, static_cast<unsigned int>(WINDOW_WIDTH));
    EXPECT_EQ(height, static_cast<unsigned int>(WINDOW_HEIGHT));
    EXPECT_GE(flips.load(), 300) << "the window was hardly resized while the frames were drawn";
    EXPECT_GT(drawn, 0);
    EXPECT_GT(held, 0);
    EXPECT_TRUE(drawScene());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
