// Linked into the test programs that need a GL context but no window: they draw off-screen
// through EGL on Mesa's surfaceless platform, as the program draws a replay's frames with no
// display, and run with no X server.
#include "app/window/headless/EglContext.h"
#include "support/GlContext.h"

namespace {
const bool offscreenContextChosen = [] {
    testsupport::openOffscreenContext = openEglContext;
    return true;
}();
} // namespace
