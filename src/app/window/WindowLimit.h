#pragma once
// The largest window the renderer can draw (its largest viewport), and a frame's first clear that
// happens only while the window is within it. A software renderer crashes on drawing a larger one.

#include <GL/gl.h>

/// A window's width and height, in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
};

/// GL_MAX_VIEWPORT_DIMS of the current context, read once; zero sides while no context tells.
WindowSize largestDrawableWindow();

/// True when a window of width x height pixels is wider or taller than the renderer can draw;
/// false while the limit is unknown.
bool tooLargeToDraw(int width, int height);

/// Takes the size of a reshape. A size too large to draw holds the drawing, and returns true,
/// until a reshape to a size that fits.
bool holdDrawingIfTooLarge(int width, int height);

/// Clears the given buffers of the current window as a frame's first drawing call, and returns
/// true; or clears nothing and returns false while the drawing is held or while the window, at the
/// size the X server gives it at this moment, is larger than the renderer can draw. The renderer
/// takes the window's size for the whole frame at this clear; the X server is never grabbed.
/// A frame that is not drawn returns after a wait of
/// 10 ms, so that a caller trying again at once does not spin. Without a current window it just
/// clears.
bool clearWithinDrawableWindow(GLbitfield buffers);

/// True when the X server has the current window, at this moment, at a size the renderer can
/// draw; false when it is larger, when its size cannot be read, and without a current window.
bool currentWindowFitsNow();

/// Gives the current window the size width x height at the X server at once, ahead of GLUT's own
/// request, which it makes only once every pending event has been handled: a key among those
/// events (F12) then already finds the new size. Without a current window it does nothing.
void resizeCurrentWindowNow(int width, int height);
