#include "app/session/Session.h"

#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/session/Recorder.h"
#include "app/session/Replayer.h"
#include "app/Settings.h"
#include "app/window/WindowRequests.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"

namespace {

// Nothing is kept while no recording is being written. False for an event that a frame too full
// to record it more leaves unhandled.
bool record(SessionRecord kind, int a, int b, int c = 0, int d = 0) {
    return recorder::event(SessionEvent{kind, a, b, c, d});
}
} // namespace

void prepareSession() {
    // A live run's long frames at a low cap are taken whole; a replay sets its recording's rule.
    frameStepLimit = frameStepLimitForCap(frameRateCap);
    if (!recordFileName.empty() && !replayFileName.empty()) {
        error("Cannot record and replay at once: give --record or --replay", true);
    }
    if (replayFileName.empty() && (!framesDirName.empty() || exitAtEnd)) {
        error("--frames and --exit-at-end work only with --replay; ignored", false);
        framesDirName.clear();
        exitAtEnd = false;
    }
    if (replayFileName.empty() && replayPaceGiven()) {
        error("--replay-speed works only with --replay; ignored", false);
    }
    if (headlessFrames && (replayFileName.empty() || framesDirName.empty())) {
        error("--headless works only with --replay and --frames; ignored", false);
        headlessFrames = false;
    }
    if (framesDirName.empty() && frameRateGiven()) {
        error("--frame-rate works only with --frames; ignored", false);
    }
    if (!replayFileName.empty()) {
        replayer::prepare(replayFileName);
    }
}

// The recording starts once the scene is set up, so that a start-up that fails does so as without
// it, in the window with --gui-errors, and leaves no file behind.
void startSession() {
    if (replayer::active()) {
        replayer::start();
    } else if (!recordFileName.empty()) {
        recorder::start(recordFileName);
    }
}

void sessionIdleFn() {
    if (replayer::active()) {
        replayer::idle();
        return;
    }
    update();
    // The frame's step as the frame loop measured it and stepScene took it.
    recorder::endFrame(singleStep());
}

// Quitting ends the recording by its closing record, so q and Escape are not recorded.
void sessionKeyboardFn(unsigned char key, int x, int y) {
    if (replayer::active()) {
        replayer::liveKey(key, x, y);
        return;
    }
    if (!isQuitKey(key) && !record(SessionRecord::Key, key, x, y)) {
        return;
    }
    keyboardFn(key, x, y);
}

void sessionSpecialFn(int key, int x, int y) {
    if (replayer::active()) {
        return;
    }
    if (record(SessionRecord::Special, key, x, y)) {
        keyboardSpecialFn(key, x, y);
    }
}

void sessionMouseFn(int button, int state, int x, int y) {
    if (replayer::active()) {
        return;
    }
    if (record(SessionRecord::Mouse, button, state, x, y)) {
        mouseFn(button, state, x, y);
    }
}

void sessionMotionFn(int x, int y) {
    if (replayer::active()) {
        return;
    }
    if (record(SessionRecord::Motion, x, y)) {
        mouseMotionFn(x, y);
    }
}

// During a replay the recorded sizes decide the viewport and the camera's aspect ratio.
void sessionReshapeFn(int width, int height) {
    if (replayer::active()) {
        return;
    }
    if (record(SessionRecord::Reshape, width, height)) {
        reshapeDrawnWindow(width, height);
    }
}
