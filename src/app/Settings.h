#pragma once
// The program's settings, its command line and its usage banner.

#include <string>

extern int winWidth;
extern int winHeight;
/// Load the sky-box textures at start.
extern bool doSkyBox;
/// Animation speed factor; '+' and '-' scale it.
extern double speedupFactor;
/// Freezes the balloon while the camera and the drawing go on.
extern bool isPaused;
extern bool doFullScreen;
/// Left button held: mouse motion steers the camera.
extern bool mouseCameraCtl;
extern int mouseOldX;
extern int mouseOldY;
extern int mouseNewX;
extern int mouseNewY;

/// First element of the window title.
extern const std::string COURSE;
/// Path of the objects file; "-o" replaces it.
extern std::string obstFileName;
/// "-o" named the objects file: it is opened as given, never looked for elsewhere.
extern bool obstFileFromOption;
/// Base name of the sky-box images.
extern std::string textureSkyBoxName;
/// The window title, rebuilt every frame.
extern std::string windowTitle;

/// Reads "-o <file>", "-v1", "-v2" and "-v3"; anything else is reported and ignored.
void getArgs(int argc, char** argv);
/// Prints the usage banner (with the current version and the program's name) to standard output.
void outputOptions(char** argv);
