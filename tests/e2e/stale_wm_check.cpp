// Leaves the mark of a window manager that is gone on the root window: _NET_SUPPORTING_WM_CHECK
// naming a window that this client made and destroyed, so that no window has that id. Prints the
// id.
//
//   stale_wm_check

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <iostream>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "Cannot open the display" << std::endl;
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    const unsigned long value = gone;
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display, False);
    std::cout << "0x" << std::hex << gone << std::endl;
    XCloseDisplay(display);
    return 0;
}
