#include "app/window/ProgramWindow.h"

#include "app/window/InputCodes.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowLimit.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <algorithm>

// The shell reads the input codes as its own (InputCodes.h): they are GLUT's.
static_assert(SPECIAL_KEY_F12 == GLUT_KEY_F12 && SPECIAL_KEY_LEFT == GLUT_KEY_LEFT &&
                  SPECIAL_KEY_UP == GLUT_KEY_UP && SPECIAL_KEY_RIGHT == GLUT_KEY_RIGHT &&
                  SPECIAL_KEY_DOWN == GLUT_KEY_DOWN,
              "the special keys are GLUT's");
static_assert(MOUSE_LEFT_BUTTON == GLUT_LEFT_BUTTON && MOUSE_RIGHT_BUTTON == GLUT_RIGHT_BUTTON &&
                  MOUSE_BUTTON_DOWN == GLUT_DOWN,
              "the mouse buttons are GLUT's");

namespace {
// GLUT ids of the two windows; 0 until createProgramWindow.
int frame = 0;
int drawn = 0;

// The handlers that the frame passes on.
InputHandlers input;

// The windows' handles, for the requests made at once.
WindowHandle frameId = 0;
WindowHandle drawnId = 0;

// The frame's newest reported size, not acted on yet: of a backlog of reports only the newest
// counts, and it is acted on once the backlog is handled.
bool frameReported = false;
WindowSize reportedFrame;
// Reports of the frame's size so far: a frame too large is asked back only once none has come
// for a while.
unsigned int frameReports = 0;

// How long a frame too large to draw must keep its size before the program asks it back within
// the limit, in milliseconds. While another client (or a window manager working through a
// backlog of requests) is still resizing it, a request of the program's would be carried out
// after theirs and undo the size they gave last.
constexpr unsigned int TOO_LARGE_QUIET_MS = 250;
// The size the drawn window was last given, and whether it reported another one since.
WindowSize fittedDrawn;
bool drawnToCheck = false;
bool applyScheduled = false;

// The drawn window's own reshape handler.
void (*drawnReshapeHandler)(int, int) = nullptr;

// GLUT runs a timer of 0 ms right after it has handled every pending event, before any window
// work (its own size requests, the redisplays): the reports of a whole backlog cost one call.
void applyOnTimer(int) {
    applyScheduled = false;
    applyWindowSizes();
}

// Asks a frame that has stayed too large since reports number reports back within the limit.
void askBackIfStillTooLarge(int reports) {
    WindowSize now;
    if (static_cast<unsigned int>(reports) != frameReports || !windowSizeNow(frameId, now) ||
        !tooLargeToDraw(now.width, now.height)) {
        return;
    }
    const WindowSize largest = largestDrawableWindow();
    resizeWindowNow(frameId, std::min(now.width, largest.width), std::min(now.height, largest.height));
}

void scheduleApply() {
    if (!applyScheduled) {
        applyScheduled = true;
        glutTimerFunc(0, applyOnTimer, 0);
    }
}

bool sameSize(const WindowSize& a, const WindowSize& b) { return a.width == b.width && a.height == b.height; }

void fitDrawn(const WindowSize& size) {
    if (sameSize(size, fittedDrawn)) {
        return;
    }
    fittedDrawn = size;
    resizeWindowNow(drawnId, size.width, size.height);
}

// A report of a size that the program did not give the drawn window (another client sized it, or
// a report older than the last fit) has the size checked once the backlog is handled.
void drawnReshaped(int width, int height) {
    if (width != fittedDrawn.width || height != fittedDrawn.height) {
        drawnToCheck = true;
        scheduleApply();
    }
    drawnReshapeHandler(width, height);
}

// Whether each window can be seen, as its last window-status call said, and whether the scene
// can, as the last report of them said.
struct Visibility {
    bool frame = true;
    bool drawn = true;
    bool shown = true;
};
Visibility visible;

void reportVisibility() {
    windowStatusFn(visible.frame && visible.drawn ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
}

// The frame itself shows nothing: everything it shows is the drawn window inside it.
void drawNothing() {}

// Input that reaches the frame (outside the drawn window, or sent to the frame itself, as
// xdotool and other programs do) is handled as if it had reached the drawn window, at the same
// place: both have their top-left corner at the same point.
void frameKeyboard(unsigned char key, int x, int y) {
    glutSetWindow(drawn);
    input.keyboard(key, x, y);
}

void frameSpecial(int key, int x, int y) {
    glutSetWindow(drawn);
    input.special(key, x, y);
}

void frameMouse(int button, int state, int x, int y) {
    glutSetWindow(drawn);
    input.mouse(button, state, x, y);
}

void frameMotion(int x, int y) {
    glutSetWindow(drawn);
    input.motion(x, y);
}

void registerInput(void (*keyboard)(unsigned char, int, int), void (*special)(int, int, int),
                   void (*mouse)(int, int, int, int), void (*motion)(int, int)) {
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
}
} // namespace

void createProgramWindow(const std::string& title, bool followRefresh) {
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    frame = glutCreateWindow(title.c_str());
    frameId = currentWindowHandle();
    identifyWindow(title);
    const WindowSize largest = largestDrawableWindow();
    if (largest.width <= 0 || largest.height <= 0) {
        error("The renderer tells no largest size that it can draw", true);
    }
    fittedDrawn = {std::min(width, largest.width), std::min(height, largest.height)};
    drawn = glutCreateSubWindow(frame, 0, 0, fittedDrawn.width, fittedDrawn.height);
    drawnId = currentWindowHandle();
    // Capped, the swaps follow the screen's refresh where the driver can (the frame loop's own
    // wait keeps the cap where the screen refreshes faster or the swaps return at once); uncapped,
    // they wait for nothing.
    requestSwapInterval(followRefresh ? 1 : 0);
}

int drawnWindow() { return drawn != 0 ? drawn : glutGetWindow(); }

void onFrameWindow(void (*step)()) {
    // freeglut carries out a window request such as full screen once the callback has returned,
    // on whichever window is current then: the frame stays current. Every callback makes its
    // own window current again.
    if (frame != 0) {
        glutSetWindow(frame);
    }
    step();
}

void placeFrameNow(int x, int y, int width, int height) {
    const WindowHandle window = frame != 0 ? frameId : currentWindowHandle();
    placeWindowNow(window, x, y, width, height);
}

void requestFrameSize(int width, int height) {
    // freeglut keeps a size request with the window current at the call, so the frame takes it;
    // the drawn window is current again afterwards, since the caller may go on drawing.
    const int before = glutGetWindow();
    if (frame != 0) {
        glutSetWindow(frame);
    }
    glutReshapeWindow(width, height);
    glutSetWindow(before);
}

bool noteFrameSize(int width, int height) {
    if (frame == 0) {
        return false;
    }
    frameReported = true;
    reportedFrame = {width, height};
    ++frameReports;
    scheduleApply();
    return true;
}

void applyWindowSizes() {
    if (frame == 0) {
        return;
    }
    if (frameReported) {
        frameReported = false;
        // The size the frame has at this moment: a report may be stale by the time it is read,
        // and acting on it would undo a size given since.
        WindowSize now = reportedFrame;
        windowSizeNow(frameId, now);
        if (holdDrawingIfTooLarge(now.width, now.height)) {
            // Too large to draw: nothing is drawn, and once nobody has resized the frame for a
            // while it is asked back within the limit.
            glutTimerFunc(TOO_LARGE_QUIET_MS, askBackIfStillTooLarge, static_cast<int>(frameReports));
        } else {
            fitDrawn(now);
        }
    }
    if (drawnToCheck) {
        drawnToCheck = false;
        WindowSize now;
        if (windowSizeNow(drawnId, now) && !sameSize(now, fittedDrawn)) {
            resizeWindowNow(drawnId, fittedDrawn.width, fittedDrawn.height);
        }
    }
}

void registerWindowCallbacks(void (*reshape)(int, int), void (*drawnReshape)(int, int), void (*display)(),
                             const InputHandlers& handlers) {
    input = handlers;
    if (frame != 0) {
        glutSetWindow(frame);
        glutDisplayFunc(drawNothing);
        glutReshapeFunc(reshape);
        glutWindowStatusFunc(frameStatusFn);
        registerInput(frameKeyboard, frameSpecial, frameMouse, frameMotion);
        glutSetWindow(drawn);
    }
    glutDisplayFunc(display);
    drawnReshapeHandler = drawnReshape;
    glutReshapeFunc(frame != 0 ? drawnReshaped : reshape);
    glutWindowStatusFunc(frame != 0 ? drawnStatusFn : windowStatusFn);
    registerInput(handlers.keyboard, handlers.special, handlers.mouse, handlers.motion);
}

void frameStatusFn(int state) {
    visible.frame = windowStatusShows(state);
    reportVisibility();
}

void drawnStatusFn(int state) {
    visible.drawn = windowStatusShows(state);
    reportVisibility();
}

bool windowStatusShows(int state) { return state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED; }

void windowStatusFn(int state) { visible.shown = windowStatusShows(state); }

bool windowShown() { return visible.shown; }

void resetWindowVisibility() { visible = Visibility(); }
