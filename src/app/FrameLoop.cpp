#include "app/FrameLoop.h"

#include "app/Display.h"
#include "app/Input.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {
// The part of the title after the version: what changes from frame to frame.
constexpr const char* RATE_PREFIX = "(FPS: ";

// The title last handed to the window system and when (a millisecond-clock reading).
std::string sentTitle;
int sentAtMs = 0;

// Setting a title costs a round trip through the window manager and the taskbar, so only real
// changes go out, and the frame rate at most ten times a second.
void sendWindowTitle() {
    if (!titleNeedsSending(sentTitle, windowTitle, getMilliSpan(sentAtMs))) {
        return;
    }
    glutSetWindowTitle(windowTitle.c_str());
    sentTitle = windowTitle;
    sentAtMs = getMilliCount();
}
} // namespace

void buildWindowTitle(std::string& title, int version, double dt) {
    const double rate = dt > MAX_TIME_STEP ? 10.0 : 1.0 / dt;
    char rateText[64];
    std::snprintf(rateText, sizeof rateText, "%lf", rate);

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

void advanceFrame(double measuredStep) {
    const double dt = measuredStep > MAX_TIME_STEP ? MAX_TIME_STEP : measuredStep;

    buildWindowTitle(windowTitle, getVersion(), measuredStep);
    sendWindowTitle();

    // Collisions are resolved before the balloon moves; the speed factor stretches the step
    // that the simulation sees, not the measured one.
    if (!isPaused) {
        balloon.processCollision(world, objects);
        balloon.updateState(dt * speedupFactor);
    }

    // The camera orbits the point where the balloon would rest on the ground below it.
    Vector3d orbitCenter = balloon.position;
    orbitCenter.z = balloon.radius;
    camera.setTarget(balloon.position, orbitCenter);
    camera.updateEye(dt);

    postRedisplay();
}

void update() { advanceFrame(getTimeStep()); }

void registerCallbacks() {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    glutDisplayFunc(displayFn);
    glutKeyboardFunc(keyboardFn);
    glutSpecialFunc(keyboardSpecialFn);
    glutIdleFunc(update);
    glutReshapeFunc(reshapeWindow);
    glutMouseFunc(mouseFn);
    glutMotionFunc(mouseMotionFn);
}
