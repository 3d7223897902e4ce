#pragma once
// A GL context with no window system: EGL on Mesa's surfaceless platform, drawing into a pbuffer
// with the buffers of the program's window (8 bits of red, green and blue, a 24-bit depth buffer
// and 8 stencil bits), desktop OpenGL's compatibility profile so that the fixed-function renderer
// runs unchanged. Needs no X server.

#include <string>

/// Opens the context with a pbuffer of width x height pixels and makes it current. Returns false,
/// with why set, where EGL, the surfaceless platform or such a buffer is not to be had; nothing
/// is left open then.
bool openEglContext(int width, int height, std::string& why);

/// Draws into a new pbuffer of width x height pixels from now on, the context and all its state
/// kept; the old one is released. Returns false, with why set, where none of that size can be
/// made: the old one is kept then.
bool resizeEglSurface(int width, int height, std::string& why);

/// Whether the context is open.
bool eglContextOpen();

/// The pbuffer's width and height, in pixels (0 while no context is open).
int eglSurfaceWidth();
int eglSurfaceHeight();

/// Releases the pbuffer, the context and the display.
void closeEglContext();
