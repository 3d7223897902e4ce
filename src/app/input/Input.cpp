#include "app/input/Input.h"

#include "app/FrameLoop.h"
#include "app/ui/Notices.h"
#include "app/ui/Screenshot.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "app/window/InputCodes.h"
#include "app/window/ProgramWindow.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "draw/MeshCache.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One press of "o" or "i", or one notch of the wheel: 1 % farther or nearer.
constexpr double ZOOM_OUT_STEP = 1.01;
constexpr double ZOOM_IN_STEP = 0.99;

// Pushes are taken relative to the view: forward is away from the camera's eye.
void steer(double forward, double sideways) { balloon.addImpulse(forward, sideways, camera.eye); }
} // namespace

void keyboardFn(unsigned char key, int, int) {
    noteKeyPressed();
    noteInput();
    switch (key) {
    case KEY_ESCAPE:
    case 'q':
        // The window goes with the program: its display lists and helper texture go first.
        DrawingObjects::releaseAll();
        std::exit(0);
    case ' ': isPaused = !isPaused; break;
    // "=" is the key "+" is on, unshifted, on common layouts.
    case '=':
    case '+': speedupFactor = std::min(speedupFactor * 1.1, MAX_SPEEDUP); break;
    case '-': speedupFactor = std::max(speedupFactor * 0.9, MIN_SPEEDUP); break;
    // Back to the normal speed, which the presses of "+" and "-" do not meet again exactly.
    case '0': speedupFactor = 1.0; break;
    case '1': setVersion(1); break;
    case '2': setVersion(2); break;
    case '3': setVersion(3); break;
    case 'd': steer(STEER_IMPULSE, 0.0); break;
    case 'c': steer(-STEER_IMPULSE, 0.0); break;
    case 'x': steer(0.0, STEER_IMPULSE); break;
    case 'v': steer(0.0, -STEER_IMPULSE); break;
    case 'o': zoomCamera(ZOOM_OUT_STEP); break;
    case 'i': zoomCamera(ZOOM_IN_STEP); break;
    case 'u': camera.elevate(1.0); break;
    case 'y': camera.elevate(-1.0); break;
    case 'f':
        toggleFullScreen(doFullScreen);
        doFullScreen = !doFullScreen;
        break;
    case 'h': overlayShown = !overlayShown; break;
    case 'r': respawnBalloon(); break;
    // Single steps forwards and back are for a paused balloon; running, they would be lost at once.
    case '.':
        if (isPaused) {
            stepOneFrame();
        }
        break;
    case ',':
        if (isPaused) {
            stepBackOneFrame();
        }
        break;
    default: break;
    }
    postRedisplay();
}

void keyboardSpecialFn(int key, int, int) {
    noteKeyPressed();
    noteInput();
    switch (key) {
    case SPECIAL_KEY_UP: steer(STEER_IMPULSE, 0.0); break;
    case SPECIAL_KEY_DOWN: steer(-STEER_IMPULSE, 0.0); break;
    case SPECIAL_KEY_LEFT: steer(0.0, STEER_IMPULSE); break;
    case SPECIAL_KEY_RIGHT: steer(0.0, -STEER_IMPULSE); break;
    case SPECIAL_KEY_F12:
        // A reshape handled just before the key is acted on first: the frame is saved at the
        // size the window has.
        applyWindowSizes();
        saveScreenshot();
        break;
    default: break;
    }
}

void zoomCamera(double factor) {
    const double nearest = std::min(camera.baseDistance, camera.trueDistance);
    const double farthest = std::max(camera.baseDistance, camera.trueDistance);
    // The factor is cut so that the nearer distance stops at the inner bound and the farther one
    // at the outer bound; within the bounds it is used unchanged.
    if (factor < 1.0) {
        factor = std::min(1.0, std::max(factor, 2.0 * balloon.radius / nearest));
    } else {
        factor = std::max(1.0, std::min(factor, MAX_ZOOM_DISTANCE / farthest));
    }
    camera.zoomOut(factor);
}

void mouseFn(int button, int state, int x, int y) {
    noteInput();
    if (button == MOUSE_LEFT_BUTTON) {
        if (state == MOUSE_BUTTON_DOWN) {
            mouseNewX = x;
            mouseNewY = y;
            mouseCameraCtl = true;
        } else {
            mouseCameraCtl = false;
        }
    } else if (button == MOUSE_RIGHT_BUTTON && state == MOUSE_BUTTON_DOWN) {
        balloon.addBoost();
    } else if ((button == WHEEL_UP_BUTTON || button == WHEEL_DOWN_BUTTON) && state == MOUSE_BUTTON_DOWN) {
        zoomCamera(button == WHEEL_UP_BUTTON ? ZOOM_IN_STEP : ZOOM_OUT_STEP);
        postRedisplay();
    }
}

void mouseMotionFn(int x, int y) {
    noteInput();
    if (!mouseCameraCtl) {
        return;
    }
    mouseOldX = mouseNewX;
    mouseOldY = mouseNewY;
    mouseNewX = x;
    mouseNewY = y;
    // Window y grows downwards, so dragging down raises the camera, as "u" does. The differences
    // are taken in double, where no two positions can overflow; for positions a screen has they
    // are the same exact whole numbers.
    camera.rotate((static_cast<double>(mouseNewX) - mouseOldX) / DRAG_PIXELS_PER_DEGREE);
    camera.elevate((static_cast<double>(mouseNewY) - mouseOldY) / DRAG_PIXELS_PER_DEGREE);
    postRedisplay();
}

void viewResizeFn(int width, int height) {
    noteInput();
    setViewSize(width, height);
}
