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
