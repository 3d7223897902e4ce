#include "app/window/WindowLimit.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {
// How long a frame that cannot be drawn waits before it returns, in milliseconds: the display
// callback is asked again at once, and a wait for a smaller size should not spin the CPU.
constexpr int HELD_FRAME_WAIT_MS = 10;

// Set by a reshape to a size too large to draw, cleared by one to a size that fits.
bool drawingHeld = false;

// The drawable's size at the X server into width and height; false when it cannot be read.
bool sizeAtServer(::Display* display, GLXDrawable drawable, int& width, int& height) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int serverWidth = 0;
    unsigned int serverHeight = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, drawable, &root, &x, &y, &serverWidth, &serverHeight, &border, &depth) == 0) {
        return false;
    }
    // X sides are at most 32767, so they fit an int.
    width = static_cast<int>(serverWidth);
    height = static_cast<int>(serverHeight);
    return true;
}

// Whether the X server has the drawable larger than the renderer can draw; false when its size
// cannot be read.
bool drawableTooLarge(::Display* display, GLXDrawable drawable) {
    int width = 0;
    int height = 0;
    return sizeAtServer(display, drawable, width, height) && tooLargeToDraw(width, height);
}
} // namespace

WindowSize largestDrawableWindow() {
    // The limit belongs to the renderer and never changes: one query serves the whole run.
    static WindowSize largest;
    if (largest.width <= 0 || largest.height <= 0) {
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        largest = {dims[0], dims[1]};
    }
    return largest;
}

bool tooLargeToDraw(int width, int height) {
    const WindowSize largest = largestDrawableWindow();
    return largest.width > 0 && largest.height > 0 && (width > largest.width || height > largest.height);
}

bool holdDrawingIfTooLarge(int width, int height) {
    drawingHeld = tooLargeToDraw(width, height);
    return drawingHeld;
}

bool clearWithinDrawableWindow(GLbitfield buffers) {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // The renderer asks the X server for the window's size itself at the first drawing call after
    // a buffer swap or a viewport change (this clear), and sizes its buffers for the frame from the
    // answer. The drawn window is a child of the top-level window that the window manager and
    // other clients resize, and only this program sizes it, within the limit; the check is the
    // last guard against a client that resizes the drawn window itself. Nothing holds the X
    // server: a program stopped here (a debugger, Ctrl-Z) must not stop the desktop with it.
    // Without a current window there is nothing to check.
    const bool held =
        drawingHeld || (display != nullptr && drawable != 0 && drawableTooLarge(display, drawable));
    if (held) {
        std::this_thread::sleep_for(std::chrono::milliseconds(HELD_FRAME_WAIT_MS));
        return false;
    }
    glClear(buffers);
    return true;
}

bool currentWindowFitsNow() {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    int width = 0;
    int height = 0;
    return display != nullptr && drawable != 0 && sizeAtServer(display, drawable, width, height) &&
           !tooLargeToDraw(width, height);
}

void resizeCurrentWindowNow(int width, int height) {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0 || width < 1 || height < 1) {
        return;
    }
    XResizeWindow(display, drawable, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
}
