// Nimbrel: set up the window, read the options, initialise the scene and run the main loop.

#include "app/ui/Display.h"
#include "app/window/Console.h"
#include "app/window/ErrorScreen.h"
#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/window/ProgramWindow.h"
#include "app/Scene.h"
#include "app/session/Replayer.h"
#include "app/session/Session.h"
#include "app/Settings.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "draw/DisplayLists.h"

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
    // The close button takes the drawn window, current then, with its display lists and texture.
    glutCloseFunc(DrawingObjects::releaseAll);
    glutIdleFunc(sessionIdleFn);
}
// --replay FILE --check: the recording read and refused as a replay refuses it, the scene set
// up without GL, every frame stepped and compared.
[[noreturn]] void checkRecording(int argc, char** argv) {
    getArgs(argc, argv);
    if (replayFileName.empty()) {
        error("--check works only with --replay", true);
    }
    if (!framesDirName.empty()) {
        error("--frames does not work with --check: no frame is drawn; ignored", false);
        framesDirName.clear();
    }
    prepareSession();
    initScene();
    replayer::check();
}
} // namespace

int main(int argc, char** argv) {
    attachStartingConsole();
    setVersion(3);
    // The frame step works on the program's scene: the four globals, bound here once.
    bindStepScene(sceneGlobals());
    // Help and the version line need no window, nor a display to put one on.
    if (answerInfoOption(argc, argv)) {
        return 0;
    }
    // A check of a recording steps it with no window and no display: GLUT is never started.
    if (checkOptionGiven(argc, argv)) {
        checkRecording(argc, argv);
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
