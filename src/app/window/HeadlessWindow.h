#pragma once
// The window door with no window system: a replay's frames drawn off-screen, into a buffer of the
// window's size, by the same display pass as in a window. On Linux through EGL on Mesa's
// surfaceless platform (headless/); elsewhere there is none.

#include "app/window/WindowLimit.h"

/// Whether the environment names a display for the window system to open a window on (DISPLAY
/// set and not empty); GLUT's -display option, which names one too, is the command line's to tell.
/// Always true where the system has no other kind of display (Windows).
bool displayNamed();

/// Opens the off-screen context, current afterwards, with a buffer of width x height pixels
/// (within the renderer's largest viewport) to draw into. Fatal when none can be had, saying why.
void openHeadlessWindow(int width, int height);

/// Whether the program draws off-screen: openHeadlessWindow has been called.
bool headlessWindowOpen();

/// The off-screen buffer's width and height, in pixels.
WindowSize headlessWindowSize();

/// Gives the off-screen buffer width x height pixels at once, as far as the renderer can draw
/// (its largest viewport), as a window made that size would have; sides below 1 do nothing.
/// Fatal when no buffer of that size can be had.
void resizeHeadlessWindow(int width, int height);

/// Asks for a display call, as a redisplay of the window would.
void postHeadlessRedisplay();

/// The off-screen event loop: calls display whenever a display call has been asked for (once at
/// the start, as a window's first exposure asks), then idle, for ever; only ending the process
/// (the end of the replay, a fatal error, a signal) leaves it.
[[noreturn]] void runHeadlessLoop(void (*idle)(), void (*display)());
