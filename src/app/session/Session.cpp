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

// Nothing is kept while no recording is being written.
void record(SessionRecord kind, int a, int b, int c = 0, int d = 0) {
    recorder::event(SessionEvent{kind, a, b, c, d});
}
} // namespace

void prepareSession() {
    if (!recordFileName.empty() && !replayFileName.empty()) {
        error("Cannot record and replay at once: give --record or --replay", true);
    }
    if (replayFileName.empty() && (!framesDirName.empty() || exitAtEnd)) {
        error("--frames and --exit-at-end work only with --replay; ignored", false);
        framesDirName.clear();
        exitAtEnd = false;
    }
    if (!replayFileName.empty()) {
        replayer::prepare(replayFileName);
    } else if (!recordFileName.empty()) {
        recorder::start(recordFileName);
    }
}

void startSession() {
    if (replayer::active()) {
        replayer::start();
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
    if (!isQuitKey(key)) {
        record(SessionRecord::Key, key, x, y);
    }
    keyboardFn(key, x, y);
}

void sessionSpecialFn(int key, int x, int y) {
    if (replayer::active()) {
        return;
    }
    record(SessionRecord::Special, key, x, y);
    keyboardSpecialFn(key, x, y);
}

void sessionMouseFn(int button, int state, int x, int y) {
    if (replayer::active()) {
        return;
    }
    record(SessionRecord::Mouse, button, state, x, y);
    mouseFn(button, state, x, y);
}

void sessionMotionFn(int x, int y) {
    if (replayer::active()) {
        return;
    }
    record(SessionRecord::Motion, x, y);
    mouseMotionFn(x, y);
}

// During a replay the recorded sizes decide the viewport and the camera's aspect ratio.
void sessionReshapeFn(int width, int height) {
    if (replayer::active()) {
        return;
    }
    record(SessionRecord::Reshape, width, height);
    reshapeDrawnWindow(width, height);
}
