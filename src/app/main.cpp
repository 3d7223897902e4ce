// Nimbrel: set up the window, read the options, initialise the scene and run the main loop.

#include "app/Settings.h"
#include "app/Utilities.h"

#include <GL/freeglut.h>

namespace {
void displayFn() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glutSwapBuffers();
}
} // namespace

int main(int argc, char** argv) {
    setVersion(3);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    glutCreateWindow(" ");
    getArgs(argc, argv);
    outputOptions(argv);
    glutDisplayFunc(displayFn);
    glutMainLoop();
    return 0;
}
