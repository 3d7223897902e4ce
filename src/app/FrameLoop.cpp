#include "app/FrameLoop.h"

#include "app/Settings.h"
#include "app/window/ProgramWindow.h"
#include "app/window/Rest.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"

#include <chrono>
#include <cstdio>

namespace {
// Live frames rest while the balloon is paused; a replay's frames are each drawn (and may be
// saved), whatever they show.
bool pausedBalloon() { return isPaused && frameStepSource == getTimeStep; }
} // namespace

// Whichever window a callback came from, the scene is drawn in the drawn window.
void (*postRedisplay)() = postDrawnRedisplay;
double (*frameStepSource)() = getTimeStep;
bool (*framesMayRest)() = pausedBalloon;
bool wakeOnInput = false;
bool (*timedLinesHook)(int now) = nullptr;

namespace {
// The part of the title after the version: what changes from frame to frame.
constexpr const char* RATE_PREFIX = "(FPS: ";

using Clock = std::chrono::steady_clock;

// What the frame loop keeps between idle calls.
struct FrameLoopState {
    // The title last handed to the window system and when (a millisecond-clock reading).
    std::string sentTitle;
    int sentAtMs = 0;
    double lastShownRate = 0.0;
    // Averages the intervals between the idle calls that draw, for the title; the simulation's
    // own step also counts the idle calls made while the window is hidden.
    FrameTimer drawnFrames;
    // The frame state that the last frame drawn showed, and whether input came since.
    FrameState drawnState;
    bool drawnStateKnown = false;
    bool inputSinceDrawn = true;
    // Whether a timed line showed then: the frame after it goes is drawn too, without it.
    bool drawnWithTimedLines = true;
    // When the next frame is due, at the cap.
    Clock::time_point nextFrameDue;
};
FrameLoopState loop;

// Whether a line that shows for a while shows now, or may still come.
bool timedLinesNow() { return timedLinesHook != nullptr && timedLinesHook(getMilliCount()); }

// Whether the frame about to be drawn would show exactly what the last one did.
bool sameAsLastDrawn(const FrameState& state) {
    return loop.drawnStateKnown && !loop.inputSinceDrawn && !loop.drawnWithTimedLines &&
           sameFrameState(state, loop.drawnState) && !timedLinesNow();
}

void noteDrawn(const FrameState& state) {
    loop.drawnState = state;
    loop.drawnStateKnown = true;
    loop.inputSinceDrawn = false;
    loop.drawnWithTimedLines = timedLinesNow();
}

// A call that draws nothing gives the rest of its time back, unless the cap already paces it.
void restWithoutCap() {
    if (frameRateCap <= 0) {
        restFor(std::chrono::milliseconds(HIDDEN_IDLE_SLEEP_MS));
    }
}

void noteTitleSent() {
    loop.sentTitle = windowTitle;
    loop.sentAtMs = getMilliCount();
}

// Setting a title costs a round trip through the window manager and the taskbar, so only real
// changes go out, and the frame rate at most ten times a second. The icon name, which a task bar
// shows for a minimised window, goes with it.
void sendWindowTitle() {
    if (!titleNeedsSending(loop.sentTitle, windowTitle, getMilliSpan(loop.sentAtMs))) {
        return;
    }
    sendWindowNames(windowTitle);
    noteTitleSent();
}
} // namespace

const std::string& startTitle() {
    buildWindowTitle(windowTitle, getVersion(), 0.0);
    noteTitleSent();
    return windowTitle;
}

double frameRate(double dt) { return dt > 0.0 ? 1.0 / dt : 0.0; }

void buildWindowTitle(std::string& title, int version, double dt) {
    char rateText[64];
    std::snprintf(rateText, sizeof rateText, "%lf", frameRate(dt));

    title = COURSE;
    title += " - ";
    if (version == 1) {
        title += "Nimbrel(v1) ";
    } else if (version == 2) {
        title += "Nimbrel(v2) ";
    } else {
        title += "Nimbrel(v3) ";
    }
    title += RATE_PREFIX;
    title += rateText;
    title += ")";
}

std::string buildWindowTitle(int version, double dt) {
    std::string title;
    buildWindowTitle(title, version, dt);
    return title;
}

bool titleNeedsSending(const std::string& sent, const std::string& title, int msSinceSent) {
    if (sent == title) {
        return false;
    }
    // Everything before the rate names the version: a switch of version shows at once.
    const std::string::size_type sentEnd = sent.find(RATE_PREFIX);
    const std::string::size_type titleEnd = title.find(RATE_PREFIX);
    if (sentEnd != titleEnd || sent.compare(0, sentEnd, title, 0, titleEnd) != 0) {
        return true;
    }
    return msSinceSent >= TITLE_SEND_INTERVAL_MS;
}

namespace {
// The title for the averaged interval of drawn frames, sent when it changed.
void showDrawnRate(double drawnInterval) {
    buildWindowTitle(windowTitle, getVersion(), drawnInterval);
    loop.lastShownRate = frameRate(drawnInterval);
    sendWindowTitle();
}
} // namespace

void advanceFrame(double measuredStep, double drawnInterval) {
    showDrawnRate(drawnInterval);
    stepScene(measuredStep);
    postRedisplay();
}

void advanceFrame(double measuredStep) { advanceFrame(measuredStep, measuredStep); }

double shownFrameRate() { return loop.lastShownRate; }

void noteInput() { loop.inputSinceDrawn = true; }

bool waitForNextFrame() {
    if (frameRateCap <= 0) {
        return true;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frameRateCap));
    const Clock::time_point now = Clock::now();
    if (now < loop.nextFrameDue) {
        if (wakeOnInput) {
            if (waitForInputUntil(loop.nextFrameDue)) {
                return false;
            }
        } else {
            restUntil(loop.nextFrameDue);
        }
        loop.nextFrameDue += period;
    } else if (now - loop.nextFrameDue < period) {
        // Due a moment ago: the next one keeps the beat.
        loop.nextFrameDue += period;
    } else {
        // Late by a frame or more (the first frame, a long frame, a stall): counted from now,
        // with no burst of frames to catch up.
        loop.nextFrameDue = now + period;
    }
    return true;
}

bool frameDue() {
    // Frames timed by the clock are paced here; frames whose steps come from elsewhere (a replay)
    // are paced by whatever hands them out.
    return frameStepSource != getTimeStep || waitForNextFrame();
}

void update() {
    const double step = frameStepSource();
    if (!windowShown()) {
        // Nothing is drawn, so nothing need be asked of the window system: the scene goes on in
        // real time and the rest of the call is given back to the machine. A replay's frames are
        // paced by whatever hands them out, and saving them goes as fast as it can, seen or not.
        stepScene(step);
        if (frameStepSource == getTimeStep) {
            restFor(std::chrono::milliseconds(HIDDEN_IDLE_SLEEP_MS));
        }
        return;
    }
    if (framesMayRest()) {
        // Paused, the scene still steps (the camera may zoom by itself); a frame that would show
        // what the last one showed is not drawn.
        stepScene(step);
        const FrameState state = captureFrameState();
        if (sameAsLastDrawn(state)) {
            restWithoutCap();
            return;
        }
        showDrawnRate(loop.drawnFrames.step(getMilliCount()));
        noteDrawn(state);
        postRedisplay();
        return;
    }
    advanceFrame(step, loop.drawnFrames.step(getMilliCount()));
    noteDrawn(captureFrameState());
}

void resetFrameLoop() { loop = FrameLoopState(); }
