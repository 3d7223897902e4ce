#pragma once
// The window system's start and its event loop: GLUT started with the start window settled from
// -geometry, the program's window opened, and the loop that hands events to the program.

#include "app/window/ProgramWindow.h"
#include "render/Renderer.h"

#include <string>

/// The program's callbacks that the event loop calls.
struct ProgramCallbacks {
    /// Keys and the mouse, passed on with the drawn window current.
    InputHandlers input;
    /// The frame's reshape, and the drawn window's.
    void (*reshape)(int width, int height) = nullptr;
    void (*drawnReshape)(int width, int height) = nullptr;
    void (*display)() = nullptr;
    void (*idle)() = nullptr;
    /// Called when the window is closed, with the drawn window current, before the process ends.
    void (*close)() = nullptr;
};

/// The renderer that draws into this window system's windows: GL's fixed-function pipeline on
/// the desktop, WebGL2 in a browser page.
const Renderer& programRenderer();

/// Starts the window system, which takes the options it knows (-geometry, -display, ...) out of
/// argc and argv, and settles the start window: at START_WINDOW's place and width by height, or
/// the place and size that -geometry gives (width and height then take its size). A window
/// manager killed without cleaning up leaves a stale mark on the root window that GLUT would stop
/// on; it is removed first.
void startWindowSystem(int& argc, char** argv, int& width, int& height);

/// Opens the program's window, titled title, double-buffered with depth and stencil buffers; its
/// swaps follow the screen's refresh where the driver can when followRefresh (createProgramWindow).
void openProgramWindow(const std::string& title, bool followRefresh);

/// Registers the callbacks and runs the event loop, which never returns: closing the window ends
/// the process with status 0, as q does.
[[noreturn]] void runEventLoop(const ProgramCallbacks& callbacks);
