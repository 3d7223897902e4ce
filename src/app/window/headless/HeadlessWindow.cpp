// The off-screen window of Linux: a pbuffer of Mesa's surfaceless EGL platform (EglContext),
// which needs no X server.
#include "app/window/HeadlessWindow.h"

#include "app/window/headless/EglContext.h"
#include "base/Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool redisplayAsked = false;

[[noreturn]] void cannotDraw(const std::string& why) {
    error("Cannot draw the frames with no window: " + why, true);
    std::exit(1);
}

// GLUT's options, and whether each takes the word after it.
struct WindowSystemOption {
    const char* name;
    bool takesValue;
};
constexpr WindowSystemOption GLUT_OPTIONS[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

// How many words the window-system option at argv[i] takes up: 0 when it is none.
int windowSystemWords(int argc, char** argv, int i) {
    for (const WindowSystemOption& option : GLUT_OPTIONS) {
        if (std::strcmp(argv[i], option.name) == 0) {
            return option.takesValue && i + 1 < argc ? 2 : 1;
        }
    }
    return 0;
}
} // namespace

bool displayNamed(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            return true;
        }
    }
    return false;
}

void takeWindowSystemOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc;) {
        const int words = windowSystemWords(argc, argv, i);
        if (words > 0) {
            i += words;
            continue;
        }
        argv[kept++] = argv[i++];
    }
    argc = kept;
    argv[argc] = nullptr;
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
