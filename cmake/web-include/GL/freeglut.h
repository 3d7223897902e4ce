#pragma once
// The browser build's stand-in for freeglut's header, which emscripten does not ship: the shell
// takes from it only the key, button and state codes that GLUT defines (GLUT_KEY_F12,
// GLUT_LEFT_BUTTON, GLUT_DOWN, ...), which emscripten's GLUT header holds with freeglut's values.
// No GLUT function is called in the browser build: the window door there is app/window/web.
#include <GL/glut.h>
