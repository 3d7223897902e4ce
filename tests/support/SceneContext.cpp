#include "support/SceneContext.h"

#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/session/Recorder.h"
#include "app/session/Replayer.h"
#include "app/ui/Display.h"
#include "app/ui/Notices.h"
#include "app/window/ProgramWindow.h"
#include "app/window/WindowRequests.h"
#include "sim/step/Step.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "math/RoundedMath.h"

#include <GL/freeglut.h>

namespace testsupport {

namespace {

void resetSettings() {
    winWidth = 800;
    winHeight = 600;
    doSkyBox = true;
    speedupFactor = 1.0;
    isPaused = false;
    doFullScreen = false;
    mouseCameraCtl = false;
    mouseOldX = mouseOldY = mouseNewX = mouseNewY = 0;
    obstFileName = "Resources/objects.txt";
    obstFileFromOption = false;
    textureSkyBoxName = "Resources/skybox-clouds";
    windowTitle.clear();
    overlayShown = false;
    recordFileName.clear();
    replayFileName.clear();
    framesDirName.clear();
    exitAtEnd = false;
    checkReplay = false;
    guiErrors = false;
    resetReplayPace();
    fallRespawnRule = true;
    frameStepLimit = MAX_TIME_STEP;
    rounded::useCorrectRounding(true);
    frameRateCap = DEFAULT_FRAME_RATE_CAP;
}

} // namespace

void resetGlobals() {
    resetSettings();
    bindStepScene(sceneGlobals());
    setVersion(3);
    balloon = Balloon(50.0, BALLOON_START);
    // After the balloon and the window size: the start camera is built around them.
    camera = startCamera();
    Camera::zoomInCount = 0;
    Camera::zoomOutCount = 0;
    postRedisplay = glutPostRedisplay;
    frameStepSource = getTimeStep;
    wakeOnInput = false;
    // What a replay hands the drawing.
    sceneDrawnHook = nullptr;
    replayHeld = false;
    replayRunning = false;
    replayFinished = false;
    // Each concern's own state, as at start-up.
    resetStepState();
    resetFrameLoop();
    resetNotices();
    resetDisplay();
    recorder::reset();
    replayer::reset();
    resetWindowRequests();
    resetWindowVisibility();
}

} // namespace testsupport
