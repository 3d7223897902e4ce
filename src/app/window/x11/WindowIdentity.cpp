#include "app/window/WindowIdentity.h"

#include "app/window/WindowIcon.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <string>

namespace {
// Longest host name that WM_CLIENT_MACHINE carries, in bytes.
constexpr int HOST_NAME_BYTES = 256;

::Display* display = nullptr;
::Window window = 0;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

void setCardinals(const char* property, const unsigned long* items, int count) {
    XChangeProperty(display, window, atom(property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items), count);
}

void setUtf8(const char* property, const std::string& text) {
    XChangeProperty(display, window, atom(property), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

void setClass() {
    XClassHint hint;
    std::string name = WINDOW_RES_NAME;
    std::string className = WINDOW_RES_CLASS;
    hint.res_name = name.data();
    hint.res_class = className.data();
    XSetClassHint(display, window, &hint);
}

void setProcess() {
    const unsigned long pid = static_cast<unsigned long>(getpid());
    setCardinals("_NET_WM_PID", &pid, 1);
    char host[HOST_NAME_BYTES] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    XTextProperty machine;
    char* hosts[] = {host};
    if (XStringListToTextProperty(hosts, 1, &machine) != 0) {
        XSetWMClientMachine(display, window, &machine);
        XFree(machine.value);
    }
}
} // namespace

void identifyWindow(const std::string& title) {
    display = glXGetCurrentDisplay();
    window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        display = nullptr;
        window = 0;
        return;
    }
    setClass();
    setProcess();
    // The icon's few thousand items fit one request of any X server (at least 256 KiB).
    static_assert(sizeof(WINDOW_ICON[0]) == sizeof(long), "Xlib takes 32-bit property items as longs");
    setCardinals("_NET_WM_ICON", WINDOW_ICON, static_cast<int>(WINDOW_ICON_LENGTH));
    sendWindowNames(title);
    // A window manager reads a window's class, process and icon when it takes the window on, at
    // its first map, which GLUT made before these properties existed. The window is withdrawn and
    // mapped again, as a client whose class changes must do, so that it is taken on anew with them:
    // rules for the class and a task bar's grouping by it then apply.
    XWithdrawWindow(display, window, DefaultScreen(display));
    XMapWindow(display, window);
    XFlush(display);
}

void sendWindowNames(const std::string& title) {
    if (display == nullptr) {
        return;
    }
    XTextProperty text;
    std::string name = title;
    char* names[] = {name.data()};
    if (XStringListToTextProperty(names, 1, &text) != 0) {
        XSetWMName(display, window, &text);
        XSetWMIconName(display, window, &text);
        XFree(text.value);
    }
    setUtf8("_NET_WM_NAME", title);
    setUtf8("_NET_WM_ICON_NAME", title);
    XFlush(display);
}

namespace {
bool windowMissing = false;

int noteMissingWindow(::Display*, XErrorEvent* event) {
    if (event->error_code == BadWindow) {
        windowMissing = true;
    }
    return 0;
}

// The window that a root property of type WINDOW names, or 0 without one.
::Window namedWindow(::Display* connection, ::Window root, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(connection, root, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

// Whether a window no longer exists at the X server. Asking for its attributes answers BadWindow
// once it is gone; the error is caught here instead of ending the program.
bool windowGone(::Display* connection, ::Window window) {
    XSync(connection, False);
    windowMissing = false;
    auto* const previous = XSetErrorHandler(noteMissingWindow);
    XWindowAttributes attributes;
    XGetWindowAttributes(connection, window, &attributes);
    XSync(connection, False);
    XSetErrorHandler(previous);
    return windowMissing;
}
} // namespace

namespace {
::Display* startConnection = nullptr;
} // namespace

void releaseStartConnection() {
    if (startConnection != nullptr) {
        XCloseDisplay(startConnection);
        startConnection = nullptr;
    }
}

bool removeStaleWindowManagerCheck(const char* displayName) {
    releaseStartConnection();
    ::Display* connection = XOpenDisplay(displayName);
    if (connection == nullptr) {
        return false;
    }
    const ::Window root = DefaultRootWindow(connection);
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", True);
    bool removed = false;
    const ::Window named = check != 0 ? namedWindow(connection, root, check) : 0;
    if (named != 0 && windowGone(connection, named)) {
        // Only the value that named the missing window goes: a window manager that started since
        // has written its own, which stays.
        if (namedWindow(connection, root, check) == named) {
            XDeleteProperty(connection, root, check);
            removed = true;
        }
    }
    // Done at the server before GLUT asks for the mark, while the connection stays open for
    // GLUT's sake.
    XSync(connection, False);
    startConnection = connection;
    return removed;
}

bool windowManagerDoesFullScreen() {
    ::Display* connection = glXGetCurrentDisplay();
    if (connection == nullptr) {
        return false;
    }
    const ::Window root = DefaultRootWindow(connection);
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", True);
    const ::Window named = check != 0 ? namedWindow(connection, root, check) : 0;
    if (named == 0 || windowGone(connection, named)) {
        return false;
    }
    const Atom supported = XInternAtom(connection, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(connection, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == 0 || fullScreen == 0) {
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(connection, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !listed; ++i) {
            listed = atoms[i] == fullScreen;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return listed;
}
