#include "app/WindowLimit.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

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

bool windowTooLargeToDraw() {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return false;
    }
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        return false;
    }
    // X sides are at most 32767, so they fit an int.
    return tooLargeToDraw(static_cast<int>(width), static_cast<int>(height));
}
