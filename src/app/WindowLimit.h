#pragma once
// Whether the window, at the size the X server gives it right now, is larger than the renderer can
// draw (its largest viewport). A software renderer crashes on drawing such a window.

/// True when the current GL window is wider or taller than GL_MAX_VIEWPORT_DIMS allows, at the
/// size the window system has now: a resize whose reshape is still in the event queue counts,
/// since the renderer sizes its buffers from the window system, not from the last reshape.
/// False when there is no current window or its size cannot be read.
bool windowTooLargeToDraw();
