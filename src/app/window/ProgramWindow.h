#pragma once
// The program's window: a top-level frame that the window manager and other clients may move and
// resize, and inside it the GL window that the scene is drawn into, whose size only the program
// sets and never beyond what the renderer can draw.

#include <string>

/// The input handlers the frame passes on to the drawn window (freeglut's callback types).
struct InputHandlers {
    void (*keyboard)(unsigned char key, int x, int y) = nullptr;
    void (*special)(int key, int x, int y) = nullptr;
    void (*mouse)(int button, int state, int x, int y) = nullptr;
    void (*motion)(int x, int y) = nullptr;
};

/// Creates the frame, titled title, at GLUT's start position and size, and the drawn window at its
/// top-left corner, of the same size within the renderer's largest viewport; the drawn window's
/// context is current afterwards. Fatal when the renderer tells no largest viewport.
void createProgramWindow(const std::string& title);

/// The GLUT id of the drawn window, or of the current window while no frame has been made.
int drawnWindow();

/// Makes the frame current and calls step (a request to the window manager: full screen, a
/// move, a size); the frame stays current until the next callback. Without a frame (a single
/// window made elsewhere) step runs on the current window.
void onFrameWindow(void (*step)());

/// Asks the window manager for a frame of width x height pixels, leaving the current window
/// current; the drawn window follows at the frame's reshape.
void requestFrameSize(int width, int height);

/// Gives the drawn window the frame's new size (which fits) at once and returns true; returns false
/// without a drawn window of its own, where the frame is the drawn window.
bool fitDrawnWindow(int width, int height);

/// Registers the callbacks of both windows. The frame: reshape, window status, an empty display,
/// and input, each handler called with the drawn window current, so that it draws, reads pixels
/// and asks for redisplays there. The drawn window: display, drawnReshape, window status and the
/// same input handlers. Without a frame, the current window gets display, reshape and input.
void registerWindowCallbacks(void (*reshape)(int, int), void (*drawnReshape)(int, int), void (*display)(),
                             const InputHandlers& input);

/// The window-status callbacks of the two windows: the scene counts as shown only while both
/// the frame and the drawn window can be seen (windowStatusFn).
void frameStatusFn(int state);
void drawnStatusFn(int state);
/// The window-status callback: the window counts as hidden while it is unmapped or fully
/// covered (GLUT_HIDDEN, GLUT_FULLY_COVERED) and as shown otherwise.
void windowStatusFn(int state);
/// Whether a window-status state lets the window be seen: anything but GLUT_HIDDEN and
/// GLUT_FULLY_COVERED.
bool windowStatusShows(int state);
/// Whether the window can be seen, as the last window-status call said (true until one comes).
bool windowShown();
/// Every window counted as visible again, as at start-up.
void resetWindowVisibility();
