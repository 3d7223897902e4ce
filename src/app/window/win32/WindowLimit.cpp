#include "app/window/WindowLimit.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {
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
} // namespace

bool currentWindowFitsNow() {
    HWND window = currentWindow();
    int width = 0;
    int height = 0;
    return window != nullptr && sizeNow(window, width, height) && !tooLargeToDraw(width, height);
}

namespace {
// The door carries a window's HWND whole.
WindowHandle handleOf(HWND window) { return reinterpret_cast<WindowHandle>(window); }
HWND windowOf(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

// Gives window a drawing area of width x height, at (x, y) unless flags hold SWP_NOMOVE. A
// top-level window's size includes its frame; the drawn window, a child, has none.
void place(HWND window, int x, int y, int width, int height, UINT flags) {
    if (window == nullptr || width < 1 || height < 1) {
        return;
    }
    RECT outer{0, 0, width, height};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if ((style & WS_CHILD) == 0) {
        AdjustWindowRectEx(&outer, style, FALSE, extended);
    }
    SetWindowPos(window, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
} // namespace

bool requestSwapInterval(int interval) {
    if (wglGetCurrentContext() == nullptr) {
        return false;
    }
    // WGL_EXT_swap_control, the one way Windows' drivers offer.
    using SwapInterval = BOOL(WINAPI*)(int);
    void* address = reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"));
    const auto set = reinterpret_cast<SwapInterval>(address);
    return set != nullptr && set(interval) != FALSE;
}

WindowHandle currentWindowHandle() { return handleOf(currentWindow()); }

bool windowSizeNow(WindowHandle window, WindowSize& size) {
    return window != 0 && sizeNow(windowOf(window), size.width, size.height);
}

void resizeWindowNow(WindowHandle window, int width, int height) {
    if (window != 0) {
        place(windowOf(window), 0, 0, width, height, SWP_NOMOVE);
    }
}

void placeWindowNow(WindowHandle window, int x, int y, int width, int height) {
    if (window != 0) {
        place(windowOf(window), x, y, width, height, 0);
    }
}

bool waitForInputUntil(std::chrono::steady_clock::time_point due) {
    if (wglGetCurrentContext() == nullptr) {
        std::this_thread::sleep_until(due);
        return false;
    }
    const auto left = due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return false;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    // Input already queued counts too (MWMO_INPUTAVAILABLE), not only what arrives from now on.
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) {
        return true;
    }
    // A part of a millisecond is slept off after the wait.
    std::this_thread::sleep_until(due);
    return false;
}
