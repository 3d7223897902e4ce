// The off-screen window where there is none (Windows, the browser): every run has a desktop or a
// page to open its window on.
#include "app/window/HeadlessWindow.h"

#include "base/Utilities.h"

#include <cstdlib>

namespace {
[[noreturn]] void noHeadless() {
    error("--headless works only on Linux: here a replay draws its frames in its window", true);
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
