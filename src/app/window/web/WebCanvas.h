#pragma once
// The page's one canvas, which the web window door draws into and takes input from: its size,
// and whether the program or the page decides it.

#include "app/window/WindowLimit.h"

/// The canvas's size in pixels, as the program last gave it.
WindowSize canvasSize();

/// Gives the canvas width x height pixels and keeps it at that size: the page's size no longer
/// decides it (a replay's recorded size, -geometry's). Sides below 1 change nothing.
void fixCanvasSize(int width, int height);

/// Whether the canvas follows the page's size (true until fixCanvasSize).
bool canvasFollowsPage();

/// The size the canvas should have now: the page's inner size while it follows the page (or while
/// the page is full screen), else the fixed size.
WindowSize wantedCanvasSize();

/// Sets the canvas's drawing buffer to size, at once.
void setCanvasSize(const WindowSize& size);

/// Registers the keyboard, mouse and wheel handlers, which keep the events for deliverInput in
/// the form freeglut on the desktop hands them: the same key codes, buttons and wheel buttons,
/// positions in canvas pixels from the top left.
struct InputHandlers;
void listenToInput(const InputHandlers& input);

/// Hands the events kept since the last call to the handlers, in order: at the start of a frame
/// callback, between two frames as GLUT hands them on the desktop.
void deliverInput();

/// Offers as downloads the files that the program has written into the working folder since the
/// last call: saved frames (nimbrel-*.png) at once, and with atExit every new file (a recording
/// is complete only once the program ends).
void offerNewFiles(bool atExit);
