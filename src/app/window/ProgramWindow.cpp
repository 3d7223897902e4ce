#include "app/window/ProgramWindow.h"

#include "app/window/WindowIdentity.h"
#include "app/window/WindowLimit.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {
// GLUT ids of the two windows; 0 until createProgramWindow.
int frame = 0;
int drawn = 0;

// The handlers that the frame passes on.
InputHandlers input;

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

void createProgramWindow(const std::string& title) {
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    frame = glutCreateWindow(title.c_str());
    identifyWindow(title);
    const WindowSize largest = largestDrawableWindow();
    if (largest.width <= 0 || largest.height <= 0) {
        error("The renderer tells no largest size that it can draw", true);
    }
    drawn =
        glutCreateSubWindow(frame, 0, 0, std::min(width, largest.width), std::min(height, largest.height));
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

bool fitDrawnWindow(int width, int height) {
    if (drawn == 0) {
        return false;
    }
    const int before = glutGetWindow();
    glutSetWindow(drawn);
    resizeCurrentWindowNow(width, height);
    glutReshapeWindow(width, height);
    glutSetWindow(before);
    return true;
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
    glutReshapeFunc(frame != 0 ? drawnReshape : reshape);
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
