// The window door in a browser page: the page's canvas is the window, the browser's frame
// callback runs the frames in place of GLUT's loop, and nothing sleeps.
#include "app/window/ProgramWindow.h"
#include "app/window/WindowRequests.h"
#include "app/window/WindowSystem.h"
#include "app/window/web/WebCanvas.h"

#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"
#include "base/Utilities.h"
#include "render/webgl2/WebGl2Renderer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* CANVAS = "#canvas";

// What the door keeps: the program's callbacks, whether a redisplay was asked for, the size the
// program was last told of.
struct WebWindowState {
    ProgramCallbacks callbacks;
    bool redisplay = true;
    WindowSize reported;
    void (*drawnResize)(int width, int height) = nullptr;
};
WebWindowState web;

// A change of the canvas's size (the page resized, full screen entered or left) reaches the
// program as a reshape, as a window's does on the desktop.
void followCanvasSize() {
    const WindowSize wanted = wantedCanvasSize();
    if (wanted.width == web.reported.width && wanted.height == web.reported.height) {
        return;
    }
    setCanvasSize(wanted);
    web.reported = wanted;
    if (web.callbacks.reshape != nullptr) {
        web.callbacks.reshape(wanted.width, wanted.height);
    }
    web.redisplay = true;
}

// One frame callback of the browser: the sizes, the frame loop's idle call, the display.
void frame() {
    followCanvasSize();
    deliverInput();
    web.callbacks.idle();
    if (web.redisplay) {
        web.redisplay = false;
        web.callbacks.display();
    }
    offerNewFiles(false);
}

void endOfProgram() { offerNewFiles(true); }
} // namespace

// --- WindowSystem.h ---
const Renderer& programRenderer() { return webGl2Renderer(); }

void startWindowSystem(int& argc, char** argv, int& width, int& height) {
    if (EM_ASM_INT({ return typeof document == 'undefined'; }) != 0) {
        error("this build draws in a browser page; outside one it only checks recordings "
              "(--replay FILE --check)",
              true);
    }
    // -geometry WxH gives the canvas a size of its own; without one it fills the page.
    const char* geometry = glutOptionValue(argc, argv, "-geometry");
    if (geometry != nullptr) {
        StartGeometry start = START_WINDOW;
        start.width = width;
        start.height = height;
        start = startGeometry(geometry, width, height, start);
        width = start.width;
        height = start.height;
        fixCanvasSize(width, height);
    }
    offerNewFiles(false);
    std::atexit(endOfProgram);
}

// The browser paces the canvas's frames at the page's refresh whatever is asked.
void openProgramWindow(const std::string& title, bool followRefresh) {
    createProgramWindow(title, followRefresh);
}

void runEventLoop(const ProgramCallbacks& callbacks) {
    web.callbacks = callbacks;
    listenToInput(callbacks.input);
    followCanvasSize();
    // The program's own exit (q, the end of a replay with --exit-at-end) ends it as on the
    // desktop, although the frame loop below keeps the page's runtime alive: its files are closed,
    // the downloads offered and the status handed to the page (Module.onExit).
    EM_ASM({
        var plainQuit = quit_;
        quit_ = function(status, toThrow) {
            if (!ABORT && keepRuntimeAlive()) {
                noExitRuntime = false;
                runtimeKeepaliveCounter = 0;
                exit(status);
            }
            plainQuit(status, toThrow);
        };
    });
    // The browser calls frame before each repaint of the page; main leaves here for it.
    emscripten_set_main_loop(frame, 0, 1);
    __builtin_unreachable();
}

// Ends the run's frames and its input for the page, which starts another (a recording dropped on
// it); the program's state goes with the page's module instance.
extern "C" EMSCRIPTEN_KEEPALIVE void nimbrel_stop_page() {
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
}

// --- ProgramWindow.h ---
void createProgramWindow(const std::string& title, bool) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The last frame stays on the canvas after the program ends (a replay's, with --exit-at-end).
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error("this browser gives the page no WebGL2 context to draw in", true);
    }
    setCanvasSize(wantedCanvasSize());
    if (!startWebGl2Renderer()) {
        error("this browser's WebGL2 cannot run the program's shaders", true);
    }
    if (largestDrawableWindow().width <= 0) {
        error("the renderer tells no largest viewport", true);
    }
    sendWindowNames(title);
}

void requestFrameSize(int width, int height) {
    fixCanvasSize(width, height);
    followCanvasSize();
}

void applyWindowSizes() { followCanvasSize(); }

bool windowShown() {
    return EM_ASM_INT({ return document.hidden ? 0 : 1; }) != 0;
}

// --- WindowRequests.h ---
void reshapeWindow(int width, int height) {
    // The canvas is the frame and the drawn window at once. A size the renderer cannot draw is
    // brought back within its largest viewport, and nothing is drawn until then.
    if (holdDrawingIfTooLarge(width, height)) {
        const WindowSize largest = largestDrawableWindow();
        fixCanvasSize(std::min(width, largest.width), std::min(height, largest.height));
        return;
    }
    if (web.callbacks.drawnReshape != nullptr) {
        web.callbacks.drawnReshape(width, height);
    }
}

void onDrawnWindowResize(void (*handler)(int width, int height)) { web.drawnResize = handler; }

void reshapeDrawnWindow(int width, int height) {
    if (web.drawnResize != nullptr) {
        web.drawnResize(width, height);
    }
    noteDrawnWindowSize(width, height);
    renderer().viewport(0, 0, width, height);
}

void toggleFullScreen(bool inFullScreen) {
    // The browser's own full screen, asked of the canvas. The key's event is handed over at the
    // next frame callback, within the moment of user activation in which the browser takes such a
    // request (emscripten's own call would put it off until the next event).
    if (inFullScreen) {
        EM_ASM({
            if (document.fullscreenElement)
                document.exitFullscreen().catch(function(){});
        });
    } else {
        EM_ASM({ Module['canvas'].requestFullscreen().catch(function(){}); });
    }
}

void resetWindowRequests() {}

void requestStartSize(int width, int height) { fixCanvasSize(width, height); }

WindowSize currentWindowSize() { return canvasSize(); }

void postDrawnRedisplay() { web.redisplay = true; }

// The browser shows the canvas once the frame callback returns.
void swapDrawnWindow() {}

// The page's pixels are CSS pixels, 96 to the inch by definition.
double screenDotsPerInch() { return 96.0; }
