#pragma once
// The keyboard, mouse and window-reshape callbacks: steering, camera control, version switch,
// speed and pause, full screen, frame saving and quitting.

/// The character the keyboard callback gets for Escape.
constexpr unsigned char KEY_ESCAPE = 27;
/// Whether a key of the keyboard callback ends the program: q or Escape.
constexpr bool isQuitKey(unsigned char key) { return key == 'q' || key == KEY_ESCAPE; }

/// Impulse of one steering key, in units per second.
constexpr double STEER_IMPULSE = 20.0;
/// Pixels of mouse drag per degree of camera turn or elevation.
constexpr double DRAG_PIXELS_PER_DEGREE = 3.0;
/// Range of the animation speed factor that "+" and "-" move it within. Unbounded, a held "+"
/// reaches infinity after about 7450 repeats and the balloon's state turns to NaN in the next
/// frame, and a held "-" reaches 0, from which "+" can no longer bring it back.
constexpr double MIN_SPEEDUP = 0.001;
constexpr double MAX_SPEEDUP = 1000.0;

/// Farthest that the zoom keys and the wheel take the camera from the balloon: where the view
/// starts, four times the start camera's base distance (units). The closest is twice the
/// balloon's radius, so that the eye never enters it.
constexpr double MAX_ZOOM_DISTANCE = 8000.0;
/// freeglut reports a notch of the mouse wheel as a press and release of these buttons.
constexpr int WHEEL_UP_BUTTON = 3;
constexpr int WHEEL_DOWN_BUTTON = 4;

/// Letter, digit and symbol keys; "." and "," step one frame forwards and back while paused.
/// The pointer position is not used. Any key, here or below, takes the start hint away
/// (noteKeyPressed).
void keyboardFn(unsigned char key, int x, int y);
/// Arrow keys steer like d, c, x and v; F12 saves the frame.
void keyboardSpecialFn(int key, int x, int y);
/// Zooms the camera by factor (above 1 farther) as Camera::zoomOut does, but only so far that
/// both of its distances stay between twice the balloon's radius and MAX_ZOOM_DISTANCE; a
/// distance already beyond a bound (the automatic zoom has its own rules) is not pushed further.
void zoomCamera(double factor);
/// Left button: camera drag; right button press: one boost; the wheel zooms in (up) and out
/// (down) like "i" and "o", one notch a press, and asks for a redisplay.
void mouseFn(int button, int state, int x, int y);
/// While the left button is held: turns and raises the camera by the movement.
void mouseMotionFn(int x, int y);
/// The top-level window's reshape: with a drawn window of its own, the size goes to
/// noteFrameSize (app/ProgramWindow.h), which acts on the newest; where the top-level window is
/// the drawn one, a size too large to draw is asked back within the renderer's largest viewport
/// and holds the drawing until then, and a size that fits goes to reshapeDrawnWindow.
void reshapeWindow(int width, int height);
/// The drawn window's reshape: keeps the viewport and the camera's aspect ratio in step with it.
void reshapeDrawnWindow(int width, int height);
/// Switches between full screen and the start window (800 by 600 at 100, 100).
void toggleFullScreen();
