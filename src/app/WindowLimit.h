#pragma once
// The largest window the renderer can draw (its largest viewport), and whether the window is
// larger than that. A software renderer crashes on drawing such a window.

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

/// True when the current GL window is too large to draw at the size the window system has now:
/// a resize whose reshape is still in the event queue counts, since the renderer sizes its buffers
/// from the window system, not from the last reshape. False when there is no current window or
/// its size cannot be read.
bool windowTooLargeToDraw();
