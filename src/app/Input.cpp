#include "app/Input.h"

#include "app/FrameLoop.h"
#include "app/Notices.h"
#include "app/ProgramWindow.h"
#include "app/Screenshot.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/Step.h"
#include "app/WindowIdentity.h"
#include "app/WindowLimit.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdlib>

namespace {

// One press of "o" or "i", or one notch of the wheel: 1 % farther or nearer.
constexpr double ZOOM_OUT_STEP = 1.01;
constexpr double ZOOM_IN_STEP = 0.99;

// Start placement of the window, to which leaving full screen returns (pixels).
constexpr int START_WINDOW_X = 100;
constexpr int START_WINDOW_Y = 100;
constexpr int START_WINDOW_WIDTH = 800;
constexpr int START_WINDOW_HEIGHT = 600;

// Set when leaving full screen: the start size is asked for again at the reshape that follows.
bool restoreStartWindow = false;
// Whether the program covered the screen itself, with no window manager to ask.
bool ownFullScreen = false;

// On the top-level window, which the window manager places and sizes.
void requestStartWindow() {
    glutPositionWindow(START_WINDOW_X, START_WINDOW_Y);
    glutReshapeWindow(START_WINDOW_WIDTH, START_WINDOW_HEIGHT);
}

// Pushes are taken relative to the view: forward is away from the camera's eye.
void steer(double forward, double sideways) { balloon.addImpulse(forward, sideways, camera.eye); }
} // namespace

void keyboardFn(unsigned char key, int, int) {
    noteKeyPressed();
    noteInput();
    switch (key) {
    case KEY_ESCAPE:
    case 'q': std::exit(0);
    case ' ': isPaused = !isPaused; break;
    // "=" is the key "+" is on, unshifted, on common layouts.
    case '=':
    case '+': speedupFactor = std::min(speedupFactor * 1.1, MAX_SPEEDUP); break;
    case '-': speedupFactor = std::max(speedupFactor * 0.9, MIN_SPEEDUP); break;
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
    case 'f': toggleFullScreen(); break;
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
    case GLUT_KEY_UP: steer(STEER_IMPULSE, 0.0); break;
    case GLUT_KEY_DOWN: steer(-STEER_IMPULSE, 0.0); break;
    case GLUT_KEY_LEFT: steer(0.0, STEER_IMPULSE); break;
    case GLUT_KEY_RIGHT: steer(0.0, -STEER_IMPULSE); break;
    case GLUT_KEY_F12:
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
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN) {
            mouseNewX = x;
            mouseNewY = y;
            mouseCameraCtl = true;
        } else {
            mouseCameraCtl = false;
        }
    } else if (button == GLUT_RIGHT_BUTTON && state == GLUT_DOWN) {
        balloon.addBoost();
    } else if ((button == WHEEL_UP_BUTTON || button == WHEEL_DOWN_BUTTON) && state == GLUT_DOWN) {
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
    // Window y grows downwards, so dragging down raises the camera, as "u" does.
    camera.rotate((mouseNewX - mouseOldX) / DRAG_PIXELS_PER_DEGREE);
    camera.elevate((mouseNewY - mouseOldY) / DRAG_PIXELS_PER_DEGREE);
    postRedisplay();
}

void reshapeWindow(int width, int height) {
    // A reshape still reported in full screen belongs to entering it, not to leaving.
    if (restoreStartWindow && glutGet(GLUT_FULL_SCREEN) == 0) {
        restoreStartWindow = false;
        requestStartWindow();
    }
    // With a drawn window of its own, the frame's size is acted on once the pending events are
    // handled (applyWindowSizes).
    if (noteFrameSize(width, height)) {
        return;
    }
    // A report of a size too large that the window has left behind since (another client resizing
    // it fast, or the user while a long frame was drawn) is passed over: the report of the size it
    // has now follows, and asking for the largest size would undo that one.
    if (tooLargeToDraw(width, height) && currentWindowFitsNow()) {
        return;
    }
    // The renderer cannot draw a window larger than its largest viewport (a software renderer
    // even crashes on one): ask for a size within it. Nothing is drawn or saved until it comes.
    if (holdDrawingIfTooLarge(width, height)) {
        const WindowSize largest = largestDrawableWindow();
        glutReshapeWindow(std::min(width, largest.width), std::min(height, largest.height));
        return;
    }
    reshapeDrawnWindow(width, height);
}

void reshapeDrawnWindow(int width, int height) {
    noteInput();
    winWidth = width;
    winHeight = height;
    glViewport(0, 0, width, height);
    // A window of no height (minimised on some systems) has no aspect ratio: keep the last one.
    if (height > 0) {
        camera.aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

void toggleFullScreen() {
    if (doFullScreen) {
        if (ownFullScreen) {
            // Nobody else placed it: the start place and size are given back at once.
            ownFullScreen = false;
            placeFrameNow(START_WINDOW_X, START_WINDOW_Y, START_WINDOW_WIDTH, START_WINDOW_HEIGHT);
        } else {
            // Leaving full screen, GLUT gives the window back the size it had before and drops a
            // size asked for in the same breath; so the start size is asked for once more at the
            // reshape that the leaving causes.
            onFrameWindow(requestStartWindow);
            restoreStartWindow = true;
        }
    } else if (windowManagerDoesFullScreen()) {
        restoreStartWindow = false;
        onFrameWindow(glutFullScreen);
    } else {
        // With no window manager, GLUT's own full screen shifts the window by what it takes for
        // decorations, which there are none of: the program covers the screen itself.
        ownFullScreen = true;
        placeFrameNow(0, 0, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    }
    doFullScreen = !doFullScreen;
}
