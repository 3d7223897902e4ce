#include "app/FrameLoop.h"

#include "app/window/ProgramWindow.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <thread>

// Whichever window a callback came from, the scene is drawn in the drawn window.
void (*postRedisplay)() = postDrawnRedisplay;
double (*frameStepSource)() = getTimeStep;

namespace {
// The part of the title after the version: what changes from frame to frame.
constexpr const char* RATE_PREFIX = "(FPS: ";

// The title last handed to the window system and when (a millisecond-clock reading).
std::string sentTitle;
int sentAtMs = 0;

double lastShownRate = 0.0;

// Averages the intervals between the idle calls that draw, for the title; the simulation's own
// step also counts the idle calls made while the window is hidden.
FrameTimer drawnFrames;

void noteTitleSent() {
    sentTitle = windowTitle;
    sentAtMs = getMilliCount();
}

// Setting a title costs a round trip through the window manager and the taskbar, so only real
// changes go out, and the frame rate at most ten times a second. The icon name, which a task bar
// shows for a minimised window, goes with it.
void sendWindowTitle() {
    if (!titleNeedsSending(sentTitle, windowTitle, getMilliSpan(sentAtMs))) {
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

void advanceFrame(double measuredStep, double drawnInterval) {
    buildWindowTitle(windowTitle, getVersion(), drawnInterval);
    lastShownRate = frameRate(drawnInterval);
    sendWindowTitle();
    stepScene(measuredStep);
    postRedisplay();
}

void advanceFrame(double measuredStep) { advanceFrame(measuredStep, measuredStep); }

double shownFrameRate() { return lastShownRate; }

void update() {
    const double step = frameStepSource();
    if (!windowShown()) {
        // Nothing is drawn, so nothing need be asked of the window system: the scene goes on in
        // real time and the rest of the call is given back to the machine.
        stepScene(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(HIDDEN_IDLE_SLEEP_MS));
        return;
    }
    advanceFrame(step, drawnFrames.step(getMilliCount()));
}
