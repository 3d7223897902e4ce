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

// The settings as at start-up, and the rules and the rounding the tests may change.
void resetShellSettings() {
    resetSettings();
    fallRespawnRule = true;
    frameStepLimit = MAX_TIME_STEP;
    rounded::useCorrectRounding(true);
}

} // namespace

void resetGlobals() {
    resetShellSettings();
    bindStepScene(sceneGlobals());
    bindDisplayScene(sceneGlobals());
    setVersion(3);
    balloon = Balloon(50.0, BALLOON_START);
    // After the balloon and the window size: the start camera is built around them.
    camera = startCamera();
    Camera::zoomInCount = 0;
    Camera::zoomOutCount = 0;
    onDrawnWindowResize(viewResizeFn);
    timedLinesHook = timedLinesShow;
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
