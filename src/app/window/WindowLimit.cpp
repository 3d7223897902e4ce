// The renderer's limit on the drawn window and the hold on drawing while a reshape is beyond it,
// the same on every window system; the window's size as the system has it is in each system's folder.
#include "app/window/WindowLimit.h"

namespace {
// Set by a reshape to a size too large to draw, cleared by one to a size that fits.
bool drawingHeld = false;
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

bool drawingHeldBack() { return drawingHeld; }
