#include "app/window/WindowLimit.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace {
// How long a frame that cannot be drawn waits before it returns, in milliseconds: the display
// callback is asked again at once, and a wait for a smaller size should not spin the CPU.
constexpr int HELD_FRAME_WAIT_MS = 10;

// Set by a reshape to a size too large to draw, cleared by one to a size that fits.
bool drawingHeld = false;

// The window the current GL context draws into; nullptr without one.
HWND currentWindow() {
    HDC dc = wglGetCurrentDC();
    return dc != nullptr ? WindowFromDC(dc) : nullptr;
}

// The drawing area of window as the system has it at this moment; false when it cannot be read.
bool sizeNow(HWND window, int& width, int& height) {
    RECT area{};
    if (!GetClientRect(window, &area)) {
        return false;
    }
    width = area.right - area.left;
    height = area.bottom - area.top;
    return true;
}

bool windowTooLarge(HWND window) {
    int width = 0;
    int height = 0;
    return sizeNow(window, width, height) && tooLargeToDraw(width, height);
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
    // The drawn window is a child of the frame that the user and other programs resize; only this
    // program sizes it, within the limit. The check is the last guard against a program that
    // resizes the drawn window itself.
    HWND window = currentWindow();
    if (drawingHeld || (window != nullptr && windowTooLarge(window))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(HELD_FRAME_WAIT_MS));
        return false;
    }
    glClear(buffers);
    return true;
}

bool currentWindowFitsNow() {
    HWND window = currentWindow();
    int width = 0;
    int height = 0;
    return window != nullptr && sizeNow(window, width, height) && !tooLargeToDraw(width, height);
}

void resizeCurrentWindowNow(int width, int height) {
    HWND window = currentWindow();
    if (window == nullptr || width < 1 || height < 1) {
        return;
    }
    // A top-level window's size includes its frame; the drawn window, a child, has none.
    RECT outer{0, 0, width, height};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if ((style & WS_CHILD) == 0) {
        AdjustWindowRectEx(&outer, style, FALSE, extended);
    }
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
