// A hostile client: flips a window between 800 by 600 and 32767 by 32767 pixels, holding each
// size for a random 0 to 3 ms, for the given number of seconds, then leaves it at 800 by 600, or
// at the last size given. Prints the number of flips made. Ends early, with status 1, once the
// window is gone.
//
//   hostile_resize WINDOW_ID SECONDS [WIDTHxHEIGHT]   (the id decimal, or hexadecimal with 0x)

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace {
// The two sizes the window is flipped between, in pixels: a usual window and the largest that
// the X protocol can carry.
constexpr unsigned int SMALL_WIDTH = 800;
constexpr unsigned int SMALL_HEIGHT = 600;
constexpr unsigned int HUGE_SIDE = 32767;
// Longest that each size is held, in microseconds.
constexpr int MAX_HOLD_US = 3000;

bool windowGone = false;

int noteMissingWindow(Display*, XErrorEvent* event) {
    if (event->error_code == BadWindow) {
        windowGone = true;
    }
    return 0;
}

bool parseArgs(int argc, char** argv, Window& window, int& seconds, unsigned int& lastWidth,
               unsigned int& lastHeight) {
    if (argc != 3 && argc != 4) {
        return false;
    }
    if (argc == 4) {
        char rest = 0;
        if (std::sscanf(argv[3], "%ux%u%c", &lastWidth, &lastHeight, &rest) != 2 || lastWidth == 0 ||
            lastHeight == 0 || lastWidth > HUGE_SIDE || lastHeight > HUGE_SIDE) {
            return false;
        }
    }
    char* end = nullptr;
    window = static_cast<Window>(std::strtoul(argv[1], &end, 0));
    if (end == argv[1] || *end != '\0' || window == 0) {
        return false;
    }
    seconds = std::atoi(argv[2]);
    return seconds > 0;
}
} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    int seconds = 0;
    unsigned int lastWidth = SMALL_WIDTH;
    unsigned int lastHeight = SMALL_HEIGHT;
    if (!parseArgs(argc, argv, window, seconds, lastWidth, lastHeight)) {
        std::cerr << "Usage: hostile_resize WINDOW_ID SECONDS [WIDTHxHEIGHT]" << std::endl;
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "Cannot open the display" << std::endl;
        return 2;
    }
    XSetErrorHandler(noteMissingWindow);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> hold(0, MAX_HOLD_US);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long flips = 0;
    while (!windowGone && std::chrono::steady_clock::now() < deadline) {
        XResizeWindow(display, window, HUGE_SIDE, HUGE_SIDE);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::microseconds(hold(random)));
        XResizeWindow(display, window, SMALL_WIDTH, SMALL_HEIGHT);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::microseconds(hold(random)));
        ++flips;
    }
    if (!windowGone) {
        XResizeWindow(display, window, lastWidth, lastHeight);
        XSync(display, False);
    }
    std::cout << flips << std::endl;
    XCloseDisplay(display);
    return windowGone ? 1 : 0;
}
