#pragma once
// The keyboard and mouse callbacks, each key and button mapped to its action: steering, camera
// control, version switch, speed and pause, full screen, frame saving and quitting.

#include "app/window/Keys.h"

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
/// The drawn window's new size, which its reshape hands on (onDrawnWindowResize,
/// app/window/WindowRequests.h): the view takes it (setViewSize), and it counts as input
/// (noteInput), so that the next idle call draws a frame.
void viewResizeFn(int width, int height);
