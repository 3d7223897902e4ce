// Nimbrel: set up the window, read the options, initialise the scene and run the main loop.

#include "app/Display.h"
#include "app/ErrorScreen.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/ProgramWindow.h"
#include "app/Scene.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "app/window/Console.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

namespace {
// Largest window side that the X protocol can carry, in pixels.
constexpr int MAX_WINDOW_SIDE = 32767;

// Takes the window size that GLUT settled on. GLUT's -geometry without a usable size (only a
// place such as +10+10, a size of 0, or nothing it can read) leaves a size of 0, on which the
// window could not be made: the start size stays then.
void useGeometrySize() {
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    if (width < 1 || height < 1 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) {
        glutInitWindowSize(winWidth, winHeight);
        return;
    }
    winWidth = width;
    winHeight = height;
}

// The callbacks of the running program. Closing the window from the window manager ends the
// process with status 0, as "q" does.
void registerCallbacks() {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    // Input and frames pass through the session, which records or replays them. The frame's own
    // reshape only fits the drawn window to it; the drawn window's reshape changes the scene's view.
    InputHandlers input;
    input.keyboard = sessionKeyboardFn;
    input.special = sessionSpecialFn;
    input.mouse = sessionMouseFn;
    input.motion = sessionMotionFn;
    registerWindowCallbacks(reshapeWindow, sessionReshapeFn, displayFn, input);
    glutIdleFunc(sessionIdleFn);
}
} // namespace

int main(int argc, char** argv) {
    attachStartingConsole();
    setVersion(3);
    // Help and the version line need no window, nor a display to put one on.
    if (answerInfoOption(argc, argv)) {
        return 0;
    }
    // The start window is asked for before GLUT reads the command line, so that its -geometry
    // option can replace it; the window's size is then whatever GLUT settled on.
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    // GLUT takes the options it knows out of argc and argv before getArgs reads the rest.
    glutInit(&argc, argv);
    useGeometrySize();
    getArgs(argc, argv);
    // A replay opens the window at its recorded size and version; a recording writes its header.
    prepareSession();
    // The stencil buffer carries the shadow pass.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    createProgramWindow(startTitle());
    // Started from a menu, nobody reads standard error: a start-up that fails says why in the window.
    if (guiErrors) {
        showFatalErrorsInWindow();
    }
    outputOptions(argv);
    init();
    startSession();

    registerCallbacks();
    glutMainLoop();
    return 0;
}
