#pragma once
// The largest window the renderer can draw (its largest viewport), and a frame's first clear that
// happens only while the window is within it. A software renderer crashes on drawing a larger one.

#include <chrono>
#include <cstdint>

/// A window's width and height, in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
};

/// A window as the window system names it (an X window id, a Windows HWND), which the rest of the
/// program only hands back to these calls; 0 for none.
using WindowHandle = std::uintptr_t;

/// The renderer's largest viewport (RendererLimits), read once; zero sides while no context tells.
WindowSize largestDrawableWindow();

/// True when a window of width x height pixels is wider or taller than the renderer can draw;
/// false while the limit is unknown.
bool tooLargeToDraw(int width, int height);

/// Takes the size of a reshape. A size too large to draw holds the drawing, and returns true,
/// until a reshape to a size that fits.
bool holdDrawingIfTooLarge(int width, int height);
/// Whether the last reshape held the drawing (a size too large to draw).
bool drawingHeldBack();

/// Takes the size of the drawn window from its reshape: the size the frames are drawn at.
void noteDrawnWindowSize(int width, int height);

/// Clears the given buffers (ClearBits of render/Renderer.h) of the current window as a frame's
/// first drawing call, and returns true; or clears nothing and returns false while the drawing is
/// held or while the drawn window, at the size its last reshape gave (noteDrawnWindowSize), is
/// larger than the renderer can draw. The renderer takes the window's size for the whole frame at
/// this clear; the window system is not asked. A frame that is not drawn returns after a wait of
/// 10 ms, so that a caller trying again at once does not spin.
bool clearWithinDrawableWindow(unsigned buffers);

/// True when the X server has the current window, at this moment, at a size the renderer can
/// draw; false when it is larger, when its size cannot be read, and without a current window.
bool currentWindowFitsNow();

/// Asks the driver to swap the current window's buffers at most once per interval screen
/// refreshes (0: at once), through GLX_EXT_swap_control, GLX_MESA_swap_control or
/// GLX_SGI_swap_control, whichever it offers first (SGI's takes no 0). Returns whether one took
/// the request; without a current window, or with none of them, it does nothing.
bool requestSwapInterval(int interval);

/// The handle of the current window (0 without one); the window system's connection it is on is
/// kept for the calls below.
WindowHandle currentWindowHandle();

/// The size that the window system gives window at this moment (one round trip to the X
/// server); false when it cannot be read.
bool windowSizeNow(WindowHandle window, WindowSize& size);

/// Gives window the size width x height at the window system at once, in the order of the
/// requests this program sends (GLUT's own requests wait until every pending event has been
/// handled). Sides below 1 do nothing.
void resizeWindowNow(WindowHandle window, int width, int height);

/// Places window at (x, y) with the size width x height at the window system at once, as
/// resizeWindowNow does. Sides below 1 do nothing.
void placeWindowNow(WindowHandle window, int x, int y, int width, int height);

/// Waits until the steady-clock time due, or until the X connection of the current window has
/// input for the program (events pending), whichever comes first; returns true when input came.
/// Without a current window it just waits.
bool waitForInputUntil(std::chrono::steady_clock::time_point due);
