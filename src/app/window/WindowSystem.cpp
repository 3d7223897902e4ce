#include "app/window/WindowSystem.h"

#include "app/FrameLoop.h"
#include "app/Settings.h"
#include "app/window/WindowGeometry.h"
#include "app/window/WindowIdentity.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <cstring>

namespace {
// Start placement of the window, which -geometry may replace.
constexpr int START_WINDOW_X = 100;
constexpr int START_WINDOW_Y = 100;

// Settles the start window from -geometry (geometry, read before GLUT took it out of the command
// line) and hands it to GLUT again. GLUT reads the option itself, but for one without a size (only
// a place such as +10+20, or nothing it can read) it takes the size from memory it never set, and
// the window came out at any size (6 by 16 was seen); so its reading is replaced whole. A size it
// could not make the window at (0, beyond what X carries) keeps the start size.
void settleStartWindow(const char* geometry) {
    StartGeometry start;
    start.x = START_WINDOW_X;
    start.y = START_WINDOW_Y;
    start.width = winWidth;
    start.height = winHeight;
    start = startGeometry(geometry, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), start);
    winWidth = start.width;
    winHeight = start.height;
    glutInitWindowPosition(start.x, start.y);
    glutInitWindowSize(winWidth, winHeight);
}
} // namespace

const char* glutOptionValue(int argc, char** argv, const char* option) {
    const char* text = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            text = argv[++i];
        }
    }
    return text;
}

void startWindowSystem(int& argc, char** argv) {
    // GLUT knows no "--": the words from it on, which are no options, are kept from it and follow
    // what it leaves.
    const int end = optionsEnd(argc, argv);
    const char* geometry = glutOptionValue(end, argv, "-geometry");
    removeStaleWindowManagerCheck(glutOptionValue(end, argv, "-display"));
    int glutArgc = end;
    glutInit(&glutArgc, argv);
    releaseStartConnection();
    for (int i = end; i <= argc; ++i) {
        argv[glutArgc + i - end] = argv[i];
    }
    argc = glutArgc + argc - end;
    settleStartWindow(geometry);
}

void openProgramWindow(const std::string& title) {
    // The stencil buffer carries the shadow pass.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    createProgramWindow(title);
}

void runEventLoop(const ProgramCallbacks& callbacks) {
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    registerWindowCallbacks(callbacks.reshape, callbacks.drawnReshape, callbacks.display, callbacks.input);
    glutCloseFunc(callbacks.close);
    glutIdleFunc(callbacks.idle);
    // The frame loop's wait between frames gives way to input, which GLUT then handles at once.
    wakeOnInput = true;
    glutMainLoop();
    // freeglut's loop returns only when told to; the program never tells it.
    std::exit(0);
}
