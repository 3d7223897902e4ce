#include "app/window/QuitWatch.h"

#include "app/window/Keys.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>

namespace {
struct Watch {
    Atom deleteWindow = 0;
    bool seen = false;
};

// A key press that the keyboard handler reads as q or Escape ends the program.
bool isQuitPress(XEvent* event) {
    char text[8] = {};
    KeySym keySym = 0;
    const int length = XLookupString(&event->xkey, text, sizeof text, &keySym, nullptr);
    return length == 1 && isQuitKey(static_cast<unsigned char>(text[0]));
}

// Looks at each queued event and keeps them all: it never reports a match.
Bool noteQuit(::Display*, XEvent* event, XPointer data) {
    Watch* watch = reinterpret_cast<Watch*>(data);
    if (event->type == KeyPress && isQuitPress(event)) {
        watch->seen = true;
    } else if (event->type == ClientMessage && watch->deleteWindow != 0 &&
               static_cast<Atom>(event->xclient.data.l[0]) == watch->deleteWindow) {
        watch->seen = true;
    }
    return False;
}
} // namespace

bool quitPending() {
    static Watch watch;
    static auto lastLook = std::chrono::steady_clock::time_point();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook < std::chrono::milliseconds(QUIT_POLL_INTERVAL_MS)) {
        return watch.seen;
    }
    lastLook = now;
    watch.seen = false;
    ::Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        return false;
    }
    if (watch.deleteWindow == 0) {
        watch.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    }
    // Reads what has arrived without waiting, then scans the whole queue.
    if (XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XCheckIfEvent(display, &event, noteQuit, reinterpret_cast<XPointer>(&watch));
    }
    return watch.seen;
}
