#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/window/ProgramWindow.h"
#include "app/Settings.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None, Bool) would replace.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using testsupport::eventually;

constexpr int START_WIDTH = 800;
constexpr int START_HEIGHT = 600;
// Wider than any renderer draws, as wide as X allows (pixels).
constexpr int TOO_WIDE = 32767;

// What the input handlers saw last: the key or button, the place and the current window.
struct Seen {
    int what = -1;
    int x = -1;
    int y = -1;
    int window = -1;
};
Seen seen;

void noteKey(unsigned char key, int x, int y) { seen = {key, x, y, glutGetWindow()}; }
void noteSpecial(int key, int x, int y) { seen = {1000 + key, x, y, glutGetWindow()}; }
void noteMouse(int button, int, int x, int y) { seen = {2000 + button, x, y, glutGetWindow()}; }
void noteMotion(int x, int y) { seen = {3000, x, y, glutGetWindow()}; }
void drawNothing() {}

struct Windows {
    ::Display* display = nullptr;
    ::Window frame = 0;
    ::Window drawn = 0;
};

// The program's window pair, made once per process as main makes it, with the program's
// reshape handlers and input handlers that note what reaches them.
const Windows& programWindows() {
    static Windows windows;
    if (windows.display == nullptr) {
        int argc = 1;
        char name[] = "nimbrel-window-tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowPosition(0, 0);
        glutInitWindowSize(START_WIDTH, START_HEIGHT);
        createProgramWindow("Nimbrel window tests", frameRateCap > 0);
        InputHandlers input;
        input.keyboard = noteKey;
        input.special = noteSpecial;
        input.mouse = noteMouse;
        input.motion = noteMotion;
        registerWindowCallbacks(reshapeWindow, reshapeDrawnWindow, drawNothing, input);
        // The drawn window's size reaches the view as in the program.
        onDrawnWindowResize(viewResizeFn);
        windows.display = glXGetCurrentDisplay();
        windows.drawn = glXGetCurrentDrawable();
        ::Window root = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(windows.display, windows.drawn, &root, &windows.frame, &children, &count);
        XFree(children);
    }
    return windows;
}

WindowSize sizeOf(::Display* display, ::Window window) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY: run the GL tests under Xvfb (make test does)";
        }
        windows = programWindows();
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        XResizeWindow(other, windows.frame, START_WIDTH, START_HEIGHT);
        XSync(other, False);
        ASSERT_TRUE(eventually([&] { return winWidth == START_WIDTH && winHeight == START_HEIGHT; }));
        glutSetWindow(drawnWindow());
        seen = Seen();
    }

    void TearDown() override {
        if (other != nullptr) {
            XCloseDisplay(other);
        }
    }

    // Sends an event to the frame from the other connection, as xdotool does.
    void sendToFrame(XEvent event, long mask) {
        event.xany.window = windows.frame;
        event.xany.display = other;
        XSendEvent(other, windows.frame, True, mask, &event);
        XSync(other, False);
    }

    Windows windows;
    ::Display* other = nullptr;
};

// The scene's window sits in the frame's top-left corner at the frame's size, and is the one
// whose context is current.
TEST_F(ProgramWindowTest, DrawnWindowIsTheFramesOnlyChildAtItsCorner) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(other, windows.frame, &root, &parent, &children, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(children[0], windows.drawn);
    XFree(children);
    XWindowAttributes attributes;
    XGetWindowAttributes(other, windows.drawn, &attributes);
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, START_WIDTH);
    EXPECT_EQ(attributes.height, START_HEIGHT);
    EXPECT_EQ(static_cast<::Window>(glXGetCurrentDrawable()), windows.drawn);
}

// Resized by another client, the frame hands its size to the drawn window, and the drawn
// window's reshape sets the viewport.
TEST_F(ProgramWindowTest, DrawnWindowFollowsTheFramesSize) {
    XResizeWindow(other, windows.frame, 640, 480);
    XSync(other, False);
    ASSERT_TRUE(eventually([&] { return winWidth == 640 && winHeight == 480; }));
    const WindowSize drawn = sizeOf(other, windows.drawn);
    EXPECT_EQ(drawn.width, 640);
    EXPECT_EQ(drawn.height, 480);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

// Keys, buttons and motion sent to the frame itself (as xdotool sends them) reach the handlers
// at the same place, with the drawn window current, so that what they draw or read goes there.
TEST_F(ProgramWindowTest, InputSentToTheFrameReachesTheHandlersInTheDrawnWindow) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.root = DefaultRootWindow(other);
    event.xkey.x = 120;
    event.xkey.y = 80;
    event.xkey.keycode = XKeysymToKeycode(other, XStringToKeysym("h"));
    event.xkey.same_screen = True;
    sendToFrame(event, KeyPressMask);
    ASSERT_TRUE(eventually([] { return seen.what == 'h'; }));
    EXPECT_EQ(seen.x, 120);
    EXPECT_EQ(seen.y, 80);
    EXPECT_EQ(seen.window, drawnWindow());

    event.xkey.keycode = XKeysymToKeycode(other, XStringToKeysym("F12"));
    sendToFrame(event, KeyPressMask);
    ASSERT_TRUE(eventually([] { return seen.what == 1000 + GLUT_KEY_F12; }));
    EXPECT_EQ(seen.window, drawnWindow());

    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.root = DefaultRootWindow(other);
    press.xbutton.x = 300;
    press.xbutton.y = 200;
    press.xbutton.button = Button3;
    press.xbutton.same_screen = True;
    sendToFrame(press, ButtonPressMask);
    ASSERT_TRUE(eventually([] { return seen.what == 2000 + GLUT_RIGHT_BUTTON; }));
    EXPECT_EQ(seen.x, 300);
    EXPECT_EQ(seen.y, 200);
    EXPECT_EQ(seen.window, drawnWindow());
}

// The scene counts as shown only while both windows can be seen: an unmapped frame hides a
// drawn window that still says it is visible, and the other way round.
TEST_F(ProgramWindowTest, SceneIsShownOnlyWhileBothWindowsCanBeSeen) {
    const struct {
        void (*report)(int);
        int state;
        bool shown;
    } steps[] = {
        {frameStatusFn, GLUT_FULLY_RETAINED, true},
        {drawnStatusFn, GLUT_PARTIALLY_RETAINED, true},
        {frameStatusFn, GLUT_HIDDEN, false},
        {drawnStatusFn, GLUT_FULLY_RETAINED, false},
        {frameStatusFn, GLUT_FULLY_RETAINED, true},
        {drawnStatusFn, GLUT_FULLY_COVERED, false},
        {frameStatusFn, GLUT_PARTIALLY_RETAINED, false},
        {drawnStatusFn, GLUT_FULLY_RETAINED, true},
    };
    frameStatusFn(GLUT_FULLY_RETAINED);
    drawnStatusFn(GLUT_FULLY_RETAINED);
    int step = 0;
    for (const auto& s : steps) {
        s.report(s.state);
        EXPECT_EQ(windowShown(), s.shown) << "step " << step;
        ++step;
    }
}

// Another client flips the frame across the renderer's limit, holding each size about a
// millisecond, while frames are drawn and swapped and the reshapes are handled as they come:
// the drawn window never becomes wider than the renderer can draw, so no frame is drawn at such
// a size (which would crash a software renderer), and frames go on being drawn. The flips are
// in width alone, so that the program's request back to its largest width stays cheap to draw.
TEST_F(ProgramWindowTest, DrawnWindowStaysDrawableWhileAnotherClientFlipsTheFrame) {
    const WindowSize largest = largestDrawableWindow();
    ASSERT_GT(TOO_WIDE, largest.width);
    ::Display* flipper = XOpenDisplay(nullptr);
    ASSERT_NE(flipper, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> flips{0};
    const ::Window frame = windows.frame;
    std::thread resizer([&] {
        while (!stop) {
            XResizeWindow(flipper, frame, TOO_WIDE, START_HEIGHT);
            XSync(flipper, False);
            std::this_thread::sleep_for(std::chrono::microseconds(700 + 97 * (flips % 7)));
            XResizeWindow(flipper, frame, START_WIDTH, START_HEIGHT);
            XSync(flipper, False);
            std::this_thread::sleep_for(std::chrono::microseconds(500 + 89 * (flips % 11)));
            ++flips;
        }
    });
    int drawn = 0;
    int widest = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (flips < 300 && std::chrono::steady_clock::now() < deadline) {
        glutMainLoopEvent();
        glutSetWindow(drawnWindow());
        widest = std::max(widest, sizeOf(other, windows.drawn).width);
        if (clearWithinDrawableWindow(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) {
            glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
            glutSwapBuffers();
            ++drawn;
        }
    }
    stop = true;
    resizer.join();
    XCloseDisplay(flipper);

    EXPECT_GE(flips.load(), 300) << "the frame was hardly resized while the frames were drawn";
    EXPECT_GT(drawn, 0);
    EXPECT_LE(widest, largest.width);
    EXPECT_GT(widest, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A report of a size too large that the frame has left since (another client gave it back its
// size while the program was busy with a long frame) asks for nothing, so the frame keeps the
// size it has: asking for the largest size would undo the other client's. A frame that the
// server still has too large is brought within the limit, as before.
TEST_F(ProgramWindowTest, OnlyAFrameStillTooLargeIsAskedForTheLargestSize) {
    const WindowSize largest = largestDrawableWindow();
    ASSERT_GT(TOO_WIDE, largest.width);
    onFrameWindow([] { reshapeWindow(TOO_WIDE, START_HEIGHT); });
    // Time for a request, had there been one, to reach the server and come back as a reshape.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settled) {
        glutMainLoopEvent();
    }
    glutSetWindow(drawnWindow());
    EXPECT_EQ(sizeOf(other, windows.frame).width, START_WIDTH);
    EXPECT_EQ(winWidth, START_WIDTH);
    EXPECT_TRUE(clearWithinDrawableWindow(GL_COLOR_BUFFER_BIT)) << "the late report held the drawing";

    XResizeWindow(other, windows.frame, TOO_WIDE, START_HEIGHT);
    XSync(other, False);
    EXPECT_TRUE(eventually([&] { return sizeOf(other, windows.frame).width == largest.width; }));
    glutSetWindow(drawnWindow());
}

} // namespace
