// Windows has no off-screen window: every run has the desktop to open its window on.
#include "app/window/HeadlessWindow.h"

#include "base/Utilities.h"

#include <cstdlib>

namespace {
[[noreturn]] void noHeadless() {
    error("--headless works only on Linux: on Windows the frames are drawn in a window", true);
    std::exit(1);
}
} // namespace

bool displayNamed() { return true; }

void openHeadlessWindow(int, int) { noHeadless(); }

bool headlessWindowOpen() { return false; }

WindowSize headlessWindowSize() { return {}; }

void resizeHeadlessWindow(int, int) { noHeadless(); }

void postHeadlessRedisplay() {}

void runHeadlessLoop(void (*)(), void (*)()) { noHeadless(); }
