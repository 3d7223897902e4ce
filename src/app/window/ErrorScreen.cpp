#include "app/window/ErrorScreen.h"

#include "app/window/ProgramWindow.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "base/Escape.h"
#include "base/TextFit.h"
#include "base/Utilities.h"
#include "render/Renderer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <thread>

namespace {
// The heading above the error's lines.
constexpr const char* ERROR_HEADING = "Nimbrel could not start:";
// The room that the overlay's panel and the window's edges take from a line, in pixels.
constexpr int LINE_ROOM = 40;
// How long the wait for a key sleeps between looks at the window's events, in milliseconds.
constexpr int EVENT_WAIT_MS = 20;

// A standard error that also keeps what passes through it.
class KeptStream : public std::streambuf {
public:
    explicit KeptStream(std::streambuf* out) : target(out) {}
    const std::string& text() const { return kept; }

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        kept.push_back(static_cast<char>(c));
        return target->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        kept.append(s, static_cast<size_t>(n));
        return target->sputn(s, n);
    }
    int sync() override { return target->pubsync(); }

private:
    std::streambuf* target;
    std::string kept;
};

KeptStream* keptErrors = nullptr;
ErrorScreenHooks screenHooks;
bool dismissed = false;
std::string errorAdvice;

// Adds text to lines, broken at spaces into lines of at most width characters.
void addBroken(std::vector<std::string>& lines, const std::string& text, size_t width) {
    const std::vector<std::string> wrapped = wrapAtSpaces(text, width);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
}

void dismiss() { dismissed = true; }
void dismissOnKey(unsigned char, int, int) { dismiss(); }
void dismissOnSpecial(int, int, int) { dismiss(); }
void noMouse(int, int, int, int) {}
void noMotion(int, int) {}

void drawErrorScreen() {
    if (!clearWithinDrawableWindow(CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL)) {
        return;
    }
    int viewport[4] = {0, 0, 0, 0};
    renderer().getViewport(viewport);
    const int columns = (viewport[2] - LINE_ROOM) / std::max(screenHooks.characterWidth, 1);
    if (screenHooks.drawLines != nullptr) {
        screenHooks.drawLines(errorScreenLines(keptErrors != nullptr ? keptErrors->text() : std::string(),
                                               columns, errorAdvice));
    }
    glutSwapBuffers();
}

// Shows the kept lines until a key is pressed or the window is closed. Closing the window then
// returns here, where the caller ends the process with status 1, instead of ending it with 0.
void showUntilDismissed() {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    InputHandlers input;
    input.keyboard = dismissOnKey;
    input.special = dismissOnSpecial;
    input.mouse = noMouse;
    input.motion = noMotion;
    registerWindowCallbacks(reshapeWindow, reshapeDrawnWindow, drawErrorScreen, input);
    // Closing the frame destroys both windows; whichever says so first ends the wait.
    glutCloseFunc(dismiss);
    onFrameWindow([] { glutCloseFunc(dismiss); });
    glutSetWindow(drawnWindow());
    glutIdleFunc(nullptr);
    renderer().clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glutPostWindowRedisplay(drawnWindow());
    while (!dismissed) {
        // A recording or a replay catches Ctrl-C and kill to end between frames; here none end.
        if (screenHooks.whileWaiting != nullptr) {
            screenHooks.whileWaiting();
        }
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(EVENT_WAIT_MS));
    }
}
} // namespace

void showFatalErrorsInWindow(const ErrorScreenHooks& hooks) {
    screenHooks = hooks;
    static std::streambuf* const original = std::cerr.rdbuf();
    static KeptStream kept(original);
    keptErrors = &kept;
    std::cerr.rdbuf(&kept);
    // Standard error is flushed once more as the process ends, after the statics made here are
    // gone: it is given its own buffer back first (the handler runs before their destructors).
    std::atexit([] { std::cerr.rdbuf(original); });
    setFatalErrorHook(showUntilDismissed);
}

void setErrorAdvice(const std::string& advice) { errorAdvice = advice; }

std::string objectsFileAdvice(const std::string& path) {
    return "What to try: mend or replace the objects file " + escapeBytes(path) +
           ", or start it with -o FILE naming another";
}

std::string skyImageAdvice(const std::string& path) {
    return "What to try: put a readable 24-bit BMP sky image at " + escapeBytes(path) + ", or reinstall";
}

std::vector<std::string> errorScreenLines(const std::string& written, int columns,
                                          const std::string& advice) {
    const size_t width = static_cast<size_t>(std::max(columns, 1));
    std::vector<std::string> lines = {ERROR_HEADING};
    size_t start = 0;
    while (start < written.size()) {
        size_t end = written.find('\n', start);
        if (end == std::string::npos) {
            end = written.size();
        }
        addBroken(lines, written.substr(start, end - start), width);
        start = end + 1;
    }
    lines.emplace_back();
    // An advice names a file, whose name may be long; the two fixed lines are short.
    if (advice.empty()) {
        lines.emplace_back(ERROR_HINT);
    } else {
        addBroken(lines, advice, width);
    }
    lines.emplace_back();
    lines.emplace_back(ERROR_CLOSE_LINE);
    return lines;
}
