// The renderer's limit on the drawn window and the hold on drawing while a reshape is beyond it,
// the same on every window system; the window's size as the system has it is in each system's folder.
#include "app/window/WindowLimit.h"

#include "app/window/Rest.h"

#include "render/Renderer.h"

#include <chrono>

namespace {
// How long a frame that cannot be drawn waits before it returns, in milliseconds: the display
// callback is asked again at once, and a wait for a smaller size should not spin the CPU.
constexpr int HELD_FRAME_WAIT_MS = 10;

// Set by a reshape to a size too large to draw, cleared by one to a size that fits.
bool drawingHeld = false;
// The drawn window's size from its last reshape; none until the first.
WindowSize drawnSize;
} // namespace

WindowSize largestDrawableWindow() {
    // The limit belongs to the renderer and never changes: it asks the context once.
    const RendererLimits limits = renderer().limits();
    return {limits.maxViewportWidth, limits.maxViewportHeight};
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

void noteDrawnWindowSize(int width, int height) { drawnSize = {width, height}; }

bool clearWithinDrawableWindow(unsigned buffers) {
    // The renderer takes the window's size for the frame at its first drawing call after a buffer
    // swap or a viewport change (this clear), and sizes its buffers from it. The drawn window is a
    // child of the top-level window that the window manager and other clients resize, and only
    // this program sizes it, within the limit; a client that resizes the drawn window itself is
    // seen at its reshape, which fits it back. Nothing holds the window system: a program stopped
    // here (a debugger, Ctrl-Z) must not stop the desktop with it.
    if (drawingHeldBack() || tooLargeToDraw(drawnSize.width, drawnSize.height)) {
        restFor(std::chrono::milliseconds(HELD_FRAME_WAIT_MS));
        return false;
    }
    renderer().clear(buffers);
    return true;
}
