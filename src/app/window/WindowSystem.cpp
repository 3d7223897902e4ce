#include "app/window/WindowSystem.h"

#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"
#include "render/fixed/FixedRenderer.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {
// Settles the start window from -geometry (geometry, read before GLUT took it out of the command
// line) and hands it to GLUT again. GLUT reads the option itself, but for one without a size (only
// a place such as +10+20, or nothing it can read) it takes the size from memory it never set, and
// the window came out at any size (6 by 16 was seen); so its reading is replaced whole. A size it
// could not make the window at (0, beyond what X carries) keeps the start size, width x height,
// which then takes the size settled.
void settleStartWindow(const char* geometry, int& width, int& height) {
    StartGeometry start = START_WINDOW;
    start.width = width;
    start.height = height;
    start = startGeometry(geometry, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), start);
    width = start.width;
    height = start.height;
    glutInitWindowPosition(start.x, start.y);
    glutInitWindowSize(width, height);
}
} // namespace

const Renderer& programRenderer() { return fixedFunctionRenderer(); }

void startWindowSystem(int& argc, char** argv, int& width, int& height) {
    const char* geometry = glutOptionValue(argc, argv, "-geometry");
    removeStaleWindowManagerCheck(glutOptionValue(argc, argv, "-display"));
    glutInit(&argc, argv);
    releaseStartConnection();
    settleStartWindow(geometry, width, height);
}

void openProgramWindow(const std::string& title, bool followRefresh) {
    // The stencil buffer carries the shadow pass.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    createProgramWindow(title, followRefresh);
}

void runEventLoop(const ProgramCallbacks& callbacks) {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    registerWindowCallbacks(callbacks.reshape, callbacks.drawnReshape, callbacks.display, callbacks.input);
    glutCloseFunc(callbacks.close);
    glutIdleFunc(callbacks.idle);
    glutMainLoop();
    // freeglut's loop returns only when told to; the program never tells it.
    std::exit(0);
}
