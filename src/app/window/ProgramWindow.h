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
/// context is current afterwards, its swaps following the screen's refresh where the driver can
/// when followRefresh (frames capped at a rate), and waiting for none otherwise. Fatal when the
/// renderer tells no largest viewport.
void createProgramWindow(const std::string& title, bool followRefresh);

/// The GLUT id of the drawn window, or of the current window while no frame has been made.
int drawnWindow();

/// Makes the frame current and calls step (a request to the window manager: full screen, a
/// move, a size); the frame stays current until the next callback. Without a frame (a single
/// window made elsewhere) step runs on the current window.
void onFrameWindow(void (*step)());

/// Places the frame (or, without one, the current window) at (x, y) with width x height pixels at
/// once, for a screen without a window manager to ask.
void placeFrameNow(int x, int y, int width, int height);

/// Asks the window manager for a frame of width x height pixels, leaving the current window
/// current; the drawn window follows at the frame's reshape.
void requestFrameSize(int width, int height);

/// Takes a report of the frame's size and returns true; returns false without a drawn window of
/// its own, where the frame is the drawn window. Only the newest report is acted on, right after
/// GLUT has handled the events pending with it (applyWindowSizes), so that a backlog of reports
/// from a client resizing the frame fast costs one round trip to the X server, not one each.
bool noteFrameSize(int width, int height);

/// Acts on the sizes reported since it last ran, at the sizes the X server gives the windows now:
/// a frame too large to draw holds the drawing and, once no report of its size has come for a
/// quarter of a second and it is still too large, is asked back within the renderer's largest
/// viewport; a frame that fits has the drawn window sized to it; a drawn window that has
/// another size than the program gave it (another client sized it) is given that size again.
/// Runs by itself once the pending events are handled; a handler that needs the sizes settled
/// before it reads the window (F12) calls it first.
void applyWindowSizes();

/// Registers the callbacks of both windows. The frame: reshape, window status, an empty display,
/// and input, each handler called with the drawn window current, so that it draws, reads pixels
/// and asks for redisplays there. The drawn window: display, drawnReshape (after noting the size
/// for applyWindowSizes), window status and the same input handlers. Without a frame, the current window gets
/// display, reshape and input.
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
