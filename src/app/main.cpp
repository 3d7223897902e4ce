// Nimbrel: set up the window, read the options, initialise the scene and run the main loop.

#include "app/ui/Display.h"
#include "app/window/Console.h"
#include "app/window/ErrorScreen.h"
#include "app/window/HeadlessWindow.h"
#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/window/ProgramWindow.h"
#include "app/Scene.h"
#include "app/session/EndSignals.h"
#include "app/session/Replayer.h"
#include "app/session/Session.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "app/Settings.h"
#include "app/window/WindowRequests.h"
#include "app/window/WindowSystem.h"
#include "base/Utilities.h"
#include "draw/MeshCache.h"

namespace {
// Each frame starts when it is due at the frame cap (or at once when input waits, which GLUT
// handles first); the session then runs it whole.
void idleFn() {
    if (frameDue()) {
        sessionIdleFn();
    }
}

// The callbacks of the running program. Input and frames pass through the session, which records
// or replays them. The frame's own reshape only fits the drawn window to it; the drawn window's
// reshape changes the scene's view. The close button takes the drawn window, current then, with
// its display lists and texture.
ProgramCallbacks programCallbacks() {
    ProgramCallbacks callbacks;
    callbacks.input.keyboard = sessionKeyboardFn;
    callbacks.input.special = sessionSpecialFn;
    callbacks.input.mouse = sessionMouseFn;
    callbacks.input.motion = sessionMotionFn;
    callbacks.reshape = reshapeWindow;
    callbacks.drawnReshape = sessionReshapeFn;
    callbacks.display = displayFn;
    callbacks.idle = idleFn;
    callbacks.close = DrawingObjects::releaseAll;
    return callbacks;
}

// The error screen draws its lines as the overlay draws text, and a caught end signal ends the
// wait there as it ends a recording or a replay between frames.
ErrorScreenHooks errorScreenHooks() {
    ErrorScreenHooks hooks;
    hooks.drawLines = drawTextLines;
    hooks.characterWidth = TEXT_CHARACTER_WIDTH;
    hooks.whileWaiting = endOnCaughtSignal;
    return hooks;
}

// --replay FILE --check: the recording read and refused as a replay refuses it, the scene set
// up without GL, every frame stepped and compared.
[[noreturn]] void checkRecording(int argc, char** argv) {
    // GLUT, never started, would have taken its own options: they are no concern of a check.
    removeWindowSystemOptions(argc, argv);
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

// A replay that saves its frames needs no window: with no display to open one on, or with
// --headless, it draws them off-screen.
bool framesWithoutWindow(int argc, char** argv) {
    const bool display = displayNamed() || optionGiven(argc, argv, "-display");
    return (optionGiven(argc, argv, "--headless") || !display) && optionGiven(argc, argv, "--replay") &&
           optionGiven(argc, argv, "--frames");
}

// --replay FILE --frames DIR off-screen: the start-up of a window's replay, in the same order and
// with the same messages, and the same display pass, with no window system.
[[noreturn]] void drawFramesWithoutWindow(int argc, char** argv) {
    // GLUT, never started, would have taken its own options: the command line means what it means
    // with a window.
    removeWindowSystemOptions(argc, argv);
    getArgs(argc, argv);
    prepareSession();
    // With no window to show the last frame in, the replay ends when it is over.
    exitAtEnd = true;
    openHeadlessWindow(winWidth, winHeight);
    outputOptions(argv);
    init();
    startSession();
    runHeadlessLoop(sessionIdleFn, displayFn);
}
} // namespace

int main(int argc, char** argv) {
    takeSystemArguments(argc, argv);
    attachStartingConsole();
    setVersion(3);
    // Every drawing unit speaks to the renderer: the one of the window system.
    useRenderer(programRenderer());
    // The frame step works on the program's scene: the four globals, bound here once.
    bindStepScene(sceneGlobals());
    // The display pass draws the same scene, handed to it as the step is.
    bindDisplayScene(sceneGlobals());
    fellThroughHook = postFellThroughNotice;
    timedLinesHook = timedLinesShow;
    // The drawn window's reshape hands its size to the view.
    onDrawnWindowResize(viewResizeFn);
    // Help and the version line need no window, nor a display to put one on.
    if (answerInfoOption(argc, argv)) {
        return 0;
    }
    // A check of a recording steps it with no window and no display: GLUT is never started.
    if (checkOptionGiven(argc, argv)) {
        checkRecording(argc, argv);
    }
    if (framesWithoutWindow(argc, argv)) {
        drawFramesWithoutWindow(argc, argv);
    }
    // The window system takes the options it knows out of argc and argv before getArgs reads the
    // rest; what follows "--" is no option, for it either.
    withOptionsOnly(argc, argv, [](int& options, char** words) {
        startWindowSystem(options, words, winWidth, winHeight);
    });
    getArgs(argc, argv);
    // A replay opens the window at its recorded size and version; a recording writes its header.
    prepareSession();
    openProgramWindow(startTitle(), frameRateCap > 0);
    // Started from a menu, nobody reads standard error: a start-up that fails says why in the window.
    if (guiErrors) {
        showFatalErrorsInWindow(errorScreenHooks());
    }
    outputOptions(argv);
    init();
    startSession();
    // The frame loop's wait between frames gives way to input, which GLUT then handles at once.
    wakeOnInput = true;
    runEventLoop(programCallbacks());
}
