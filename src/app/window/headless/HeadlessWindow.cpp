// The off-screen window of Linux: a pbuffer of Mesa's surfaceless EGL platform (EglContext),
// which needs no X server.
#include "app/window/HeadlessWindow.h"

#include "app/window/headless/EglContext.h"
#include "base/Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
bool redisplayAsked = false;

[[noreturn]] void cannotDraw(const std::string& why) {
    error("Cannot draw the frames with no window: " + why, true);
    std::exit(1);
}
} // namespace

bool displayNamed() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

void openHeadlessWindow(int width, int height) {
    std::string why;
    if (!openEglContext(std::max(width, 1), std::max(height, 1), why)) {
        cannotDraw(why);
    }
    // The buffer is made before the renderer can tell its largest viewport: a larger one is made
    // again within it.
    resizeHeadlessWindow(width, height);
    redisplayAsked = true;
}

bool headlessWindowOpen() { return eglContextOpen(); }

WindowSize headlessWindowSize() { return {eglSurfaceWidth(), eglSurfaceHeight()}; }

void resizeHeadlessWindow(int width, int height) {
    const WindowSize largest = largestDrawableWindow();
    if (largest.width > 0 && largest.height > 0) {
        width = std::min(width, largest.width);
        height = std::min(height, largest.height);
    }
    std::string why;
    if (width > 0 && height > 0 && !resizeEglSurface(width, height, why)) {
        cannotDraw(why);
    }
}

void postHeadlessRedisplay() { redisplayAsked = true; }

void runHeadlessLoop(void (*idle)(), void (*display)()) {
    for (;;) {
        if (redisplayAsked) {
            redisplayAsked = false;
            display();
        }
        idle();
    }
}
