// Measures a GLUT program's start-up from outside, adding nothing to it: starts the program,
// waits for its top-level window to be mapped, then polls a few pixels of the window until one
// is not black (the first frame is on the screen), and the window title until it holds "FPS".
//
// Usage: nimbrel_startup_probe [--timeout S] [--dir DIR] [--frame-only] -- program [arguments...]
// Prints: window_ms <t> first_frame_ms <t> title_ms <t>  (milliseconds since the start; -1 if
// not seen before the timeout). With --frame-only it stops at the first frame. The program is
// ended with SIGTERM afterwards.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Pause between two polls of the window, microseconds.
constexpr useconds_t POLL_MICROSECONDS = 500;

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

bool xFailed = false;
int ignoreXErrors(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

/// True when any of five pixels (centre and the four quarter points) is not black.
bool showsPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    xFailed = false;
    if (!XGetWindowAttributes(display, window, &attributes) || xFailed || attributes.map_state != IsViewable)
        return false;
    const int w = attributes.width, h = attributes.height;
    const int points[5][2] = {
        {w / 2, h / 2}, {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (const auto& p : points) {
        XImage* image = XGetImage(display, window, p[0], p[1], 1, 1, AllPlanes, ZPixmap);
        XSync(display, False);
        if (!image)
            continue;
        unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if (pixel & 0xFFFFFF)
            return true;
    }
    return false;
}

bool titleHasFps(Display* display, Window window) {
    char* name = nullptr;
    xFailed = false;
    bool found = false;
    if (XFetchName(display, window, &name) && name) {
        found = std::strstr(name, "FPS") != nullptr;
        XFree(name);
    }
    return found && !xFailed;
}

} // namespace

int main(int argc, char** argv) {
    double timeout = 20.0;
    const char* dir = nullptr;
    bool frameOnly = false;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc)
            timeout = std::atof(argv[++first]);
        else if (std::strcmp(argv[first], "--dir") == 0 && first + 1 < argc)
            dir = argv[++first];
        else if (std::strcmp(argv[first], "--frame-only") == 0)
            frameOnly = true;
        else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "Usage: %s [--timeout S] [--dir DIR] [--frame-only] -- program [arguments...]\n",
                     argv[0]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "Error: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        if (dir && chdir(dir) != 0)
            _exit(127);
        // The banner and the image reports are not part of the measurement.
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    if (child < 0) {
        std::fprintf(stderr, "Error: cannot start %s\n", argv[first]);
        return 1;
    }

    Window window = 0;
    double windowAt = -1, frameAt = -1, titleAt = -1;
    int status = 0;
    bool exited = false;
    while (now() - start < timeout && (frameAt < 0 || (titleAt < 0 && !frameOnly))) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect &&
                !window) {
                window = event.xmap.window;
                windowAt = now() - start;
            }
        }
        if (window) {
            if (frameAt < 0 && showsPicture(display, window))
                frameAt = now() - start;
            if (titleAt < 0 && titleHasFps(display, window))
                titleAt = now() - start;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        usleep(POLL_MICROSECONDS);
    }
    if (!exited) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    } else {
        std::fprintf(stderr, "Warning: %s ended by itself (status %d)\n", argv[first], status);
    }
    XCloseDisplay(display);
    std::printf("window_ms %.1f first_frame_ms %.1f title_ms %.1f\n", windowAt < 0 ? -1 : 1000 * windowAt,
                frameAt < 0 ? -1 : 1000 * frameAt, titleAt < 0 ? -1 : 1000 * titleAt);
    return frameAt < 0 ? 2 : 0;
}
