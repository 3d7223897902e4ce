#pragma once
// What the shell asks of the window system about the window: the reshapes of the top-level and
// the drawn window, full screen, the start size, the current window's size, a redisplay and the
// buffer swap. Plain functions, the same on every platform.

#include "app/window/WindowLimit.h"

/// The top-level window's reshape: with a drawn window of its own, the size goes to
/// noteFrameSize (app/window/ProgramWindow.h), which acts on the newest; where the top-level
/// window is the drawn one, a size too large to draw is asked back within the renderer's largest
/// viewport and holds the drawing until then, and a size that fits goes to reshapeDrawnWindow.
void reshapeWindow(int width, int height);
/// Hands the shell's handler of the drawn window's new size (the camera's aspect ratio follows
/// it) to the drawn window's reshape; none until set.
void onDrawnWindowResize(void (*handler)(int width, int height));
/// The drawn window's reshape: tells the handler set by onDrawnWindowResize, and keeps the
/// viewport in step with the window.
void reshapeDrawnWindow(int width, int height);
/// Leaves full screen for the start window (800 by 600 at 100, 100) when inFullScreen, or else
/// enters it: through the window manager where one takes full-screen requests, or else by
/// placing the frame over the screen itself.
void toggleFullScreen(bool inFullScreen);
/// Forgets what the requests keep (a start size to ask for again), as at start-up.
void resetWindowRequests();
/// The size the window is to be made at (before it is made).
void requestStartSize(int width, int height);
/// The current window's size as the window system has it.
WindowSize currentWindowSize();
/// Asks for a display call of the drawn window, whichever window is current.
void postDrawnRedisplay();
/// Shows the frame drawn into the current window's back buffer.
void swapDrawnWindow();
/// The screen's dots per inch, from its width in pixels and in millimetres as the window system
/// tells them (asked once); 96 where it tells no size.
double screenDotsPerInch();
