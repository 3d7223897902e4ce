// Nimbrel: set up the window, read the options, initialise the scene and run the main loop.

#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

int main(int argc, char** argv) {
    setVersion(3);
    // GLUT takes the options it knows out of argc and argv before getArgs reads the rest.
    glutInit(&argc, argv);
    // The stencil buffer carries the shadow pass.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    // The first idle call replaces this blank title.
    glutCreateWindow(" ");
    getArgs(argc, argv);
    outputOptions(argv);
    init();

    registerCallbacks();
    glutMainLoop();
    return 0;
}
