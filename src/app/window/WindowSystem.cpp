#include "app/window/WindowSystem.h"

#include "app/FrameLoop.h"
#include "app/Settings.h"
#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"
#include "render/fixed/FixedRenderer.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {
// Start placement of the window, which -geometry may replace.
constexpr int START_WINDOW_X = 100;
constexpr int START_WINDOW_Y = 100;

// Settles the start window from -geometry (geometry, read before GLUT took it out of the command
// line) and hands it to GLUT again. GLUT reads the option itself, but for one without a size (only
// a place such as +10+20, or nothing it can read) it takes the size from memory it never set, and
// the window came out at any size (6 by 16 was seen); so its reading is replaced whole. A size it
// could not make the window at (0, beyond what X carries) keeps the start size.
void settleStartWindow(const char* geometry) {
    StartGeometry start;
    start.x = START_WINDOW_X;
    start.y = START_WINDOW_Y;
    start.width = winWidth;
    start.height = winHeight;
    start = startGeometry(geometry, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), start);
    winWidth = start.width;
    winHeight = start.height;
    glutInitWindowPosition(start.x, start.y);
    glutInitWindowSize(winWidth, winHeight);
}
} // namespace

const Renderer& programRenderer() { return fixedFunctionRenderer(); }

void startWindowSystem(int& argc, char** argv) {
    const char* geometry = glutOptionValue(argc, argv, "-geometry");
    removeStaleWindowManagerCheck(glutOptionValue(argc, argv, "-display"));
    glutInit(&argc, argv);
    settleStartWindow(geometry);
}

void openProgramWindow(const std::string& title) {
    // The stencil buffer carries the shadow pass.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    createProgramWindow(title);
}

void runEventLoop(const ProgramCallbacks& callbacks) {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    registerWindowCallbacks(callbacks.reshape, callbacks.drawnReshape, callbacks.display, callbacks.input);
    glutCloseFunc(callbacks.close);
    glutIdleFunc(callbacks.idle);
    // The frame loop's wait between frames gives way to input, which GLUT then handles at once.
    wakeOnInput = true;
    glutMainLoop();
    // freeglut's loop returns only when told to; the program never tells it.
    std::exit(0);
}
