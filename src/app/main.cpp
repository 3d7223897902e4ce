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
#include "app/ui/Notices.h"
#include "app/Settings.h"
#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "draw/DisplayLists.h"

#include <GL/freeglut.h>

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

// Each frame starts when it is due at the frame cap (or at once when input waits, which GLUT
// handles first); the session then runs it whole.
void idleFn() {
    if (frameDue()) {
        sessionIdleFn();
    }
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
    glutIdleFunc(idleFn);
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
    fellThroughHook = postFellThroughNotice;
    // Help and the version line need no window, nor a display to put one on.
    if (answerInfoOption(argc, argv)) {
        return 0;
    }
    // A check of a recording steps it with no window and no display: GLUT is never started.
    if (checkOptionGiven(argc, argv)) {
        checkRecording(argc, argv);
    }
    // GLUT takes the options it knows out of argc and argv before getArgs reads the rest.
    const char* geometry = glutOptionValue(argc, argv, "-geometry");
    // A window manager killed without cleaning up leaves a stale mark on the root window that
    // GLUT would stop on.
    removeStaleWindowManagerCheck(glutOptionValue(argc, argv, "-display"));
    glutInit(&argc, argv);
    settleStartWindow(geometry);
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
    // The frame loop's wait between frames gives way to input, which GLUT then handles at once.
    wakeOnInput = true;
    glutMainLoop();
    return 0;
}
