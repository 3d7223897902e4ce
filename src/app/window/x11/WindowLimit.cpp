/*
 * Measures, resizes and moves the window that the current GL context draws into, sets its swap
 * interval and waits for X input up to a deadline. Sizes come from a round trip to the X server,
 * so they are the server's own and not a copy the program keeps. currentWindowHandle has to
 * succeed first: it stores the connection through which the three functions that take a handle
 * work, and until then they do nothing or return false. The other functions ask GLX for the
 * current display on each call.
 */
#include "app/window/WindowLimit.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {
// The X connection of the windows whose ids currentWindowHandle gave.
::Display* windowsDisplay = nullptr;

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
} // namespace

// A size that cannot be read counts as not fitting; the order of the tests keeps the zeros set
// here from being judged as a size.
bool currentWindowFitsNow() {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    int width = 0;
    int height = 0;
    return display != nullptr && drawable != 0 && sizeAtServer(display, drawable, width, height) &&
           !tooLargeToDraw(width, height);
}

namespace {
// Whether the space-separated list names the extension as a whole word.
bool listsExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    // An occurrence inside a longer word is stepped over and the search goes on: in
    // "GLX_EXT_swap_control_tear" the name "GLX_EXT_swap_control" is followed by '_', so it does
    // not count. The step is the name's length, so name must not be empty.
    for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}
} // namespace

// Tries EXT, then MESA, then SGI. The extension list is asked before the address, because GLX may
// give an address for a function the display does not support.
bool requestSwapInterval(int interval) {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return false;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr) {
        return false;
    }
    const auto address = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    if (listsExtension(extensions, "GLX_EXT_swap_control")) {
        if (auto set =
                reinterpret_cast<void (*)(::Display*, GLXDrawable, int)>(address("glXSwapIntervalEXT"))) {
            set(display, drawable, interval);
            // The EXT function returns nothing, so true means here that the interval was asked
            // for, not that it was accepted.
            return true;
        }
    }
    if (listsExtension(extensions, "GLX_MESA_swap_control")) {
        if (auto set = reinterpret_cast<int (*)(unsigned int)>(address("glXSwapIntervalMESA"))) {
            return set(static_cast<unsigned int>(interval)) == 0;
        }
    }
    // The SGI extension refuses an interval of 0, so it cannot turn waiting off.
    if (interval > 0 && listsExtension(extensions, "GLX_SGI_swap_control")) {
        if (auto set = reinterpret_cast<int (*)(int)>(address("glXSwapIntervalSGI"))) {
            return set(interval) == 0;
        }
    }
    return false;
}

WindowHandle currentWindowHandle() {
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return 0;
    }
    // A handle is a bare id that means something only on its own connection; the latest successful
    // call decides which one is used.
    windowsDisplay = display;
    return drawable;
}

bool windowSizeNow(WindowHandle window, WindowSize& size) {
    return windowsDisplay != nullptr && window != 0 &&
           sizeAtServer(windowsDisplay, window, size.width, size.height);
}

void resizeWindowNow(WindowHandle window, int width, int height) {
    if (windowsDisplay == nullptr || window == 0 || width < 1 || height < 1) {
        return;
    }
    XResizeWindow(windowsDisplay, window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    // Xlib buffers requests; without the flush the new size could wait there until a later call
    // sends it.
    XFlush(windowsDisplay);
}

void placeWindowNow(WindowHandle window, int x, int y, int width, int height) {
    if (windowsDisplay == nullptr || window == 0 || width < 1 || height < 1) {
        return;
    }
    // Place and size go in one request, so the window is not shown moved but still in its old
    // size.
    XMoveResizeWindow(windowsDisplay, window, x, y, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
    XFlush(windowsDisplay);
}

bool waitForInputUntil(std::chrono::steady_clock::time_point due) {
    ::Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        std::this_thread::sleep_until(due);
        return false;
    }
    // A poll that ends early, by a signal or by data that makes no event, leads back here, and the
    // time left is measured anew.
    for (;;) {
        // Events already read, or readable now (XPending also sends what the program has asked).
        if (XPending(display) > 0) {
            return true;
        }
        const auto left = due - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        // Rounded down so that poll does not overrun due: with 16.7 ms left it waits 16, and the
        // sleep takes the remaining 0.7.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        // A part of a millisecond is slept off after the poll.
        if (poll(&connection, 1, static_cast<int>(ms)) == 0) {
            std::this_thread::sleep_until(due);
            return false;
        }
    }
}
