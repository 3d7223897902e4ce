#include "app/window/WindowRequests.h"

#include "app/window/ProgramWindow.h"
#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowLimit.h"
#include "render/Renderer.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {

// What the window requests keep between calls.
struct WindowRequestState {
    // Set when leaving full screen: the start size is asked for again at the reshape that follows.
    bool restoreStartWindow = false;
    // Whether the program covered the screen itself, with no window manager to ask.
    bool ownFullScreen = false;
};
WindowRequestState requests;

// What the drawn window's reshape tells the shell.
void (*drawnResizeHandler)(int width, int height) = nullptr;

// On the top-level window, which the window manager places and sizes.
void requestStartWindow() {
    glutPositionWindow(START_WINDOW.x, START_WINDOW.y);
    glutReshapeWindow(START_WINDOW.width, START_WINDOW.height);
}
} // namespace

void reshapeWindow(int width, int height) {
    // A reshape still reported in full screen belongs to entering it, not to leaving.
    if (requests.restoreStartWindow && glutGet(GLUT_FULL_SCREEN) == 0) {
        requests.restoreStartWindow = false;
        requestStartWindow();
    }
    // With a drawn window of its own, the frame's size is acted on once the pending events are
    // handled (applyWindowSizes).
    if (noteFrameSize(width, height)) {
        return;
    }
    // A report of a size too large that the window has left behind since (another client resizing
    // it fast, or the user while a long frame was drawn) is passed over: the report of the size it
    // has now follows, and asking for the largest size would undo that one.
    if (tooLargeToDraw(width, height) && currentWindowFitsNow()) {
        return;
    }
    // The renderer cannot draw a window larger than its largest viewport (a software renderer
    // even crashes on one): ask for a size within it. Nothing is drawn or saved until it comes.
    if (holdDrawingIfTooLarge(width, height)) {
        const WindowSize largest = largestDrawableWindow();
        glutReshapeWindow(std::min(width, largest.width), std::min(height, largest.height));
        return;
    }
    reshapeDrawnWindow(width, height);
}

void onDrawnWindowResize(void (*handler)(int width, int height)) { drawnResizeHandler = handler; }

void reshapeDrawnWindow(int width, int height) {
    if (drawnResizeHandler != nullptr) {
        drawnResizeHandler(width, height);
    }
    noteDrawnWindowSize(width, height);
    renderer().viewport(0, 0, width, height);
}

void toggleFullScreen(bool inFullScreen) {
    if (inFullScreen) {
        if (requests.ownFullScreen) {
            // Nobody else placed it: the start place and size are given back at once.
            requests.ownFullScreen = false;
            placeFrameNow(START_WINDOW.x, START_WINDOW.y, START_WINDOW.width, START_WINDOW.height);
        } else {
            // Leaving full screen, GLUT gives the window back the size it had before and drops a
            // size asked for in the same breath; so the start size is asked for once more at the
            // reshape that the leaving causes.
            onFrameWindow(requestStartWindow);
            requests.restoreStartWindow = true;
        }
    } else if (windowManagerDoesFullScreen()) {
        requests.restoreStartWindow = false;
        onFrameWindow(glutFullScreen);
    } else {
        // With no window manager, GLUT's own full screen shifts the window by what it takes for
        // decorations, which there are none of: the program covers the screen itself.
        requests.ownFullScreen = true;
        placeFrameNow(0, 0, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    }
}

void requestStartSize(int width, int height) { glutInitWindowSize(width, height); }

WindowSize currentWindowSize() { return WindowSize{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)}; }

void postDrawnRedisplay() { glutPostWindowRedisplay(drawnWindow()); }

void swapDrawnWindow() { glutSwapBuffers(); }

double screenDotsPerInch() {
    // The screen does not change under the program: GLUT is asked once.
    static const double dpi = [] {
        constexpr double USUAL_DPI = 96.0;
        const int pixels = glutGet(GLUT_SCREEN_WIDTH);
        const int millimetres = glutGet(GLUT_SCREEN_WIDTH_MM);
        return pixels <= 0 || millimetres <= 0 ? USUAL_DPI : pixels * 25.4 / millimetres;
    }();
    return dpi;
}

void resetWindowRequests() { requests = WindowRequestState(); }
