#pragma once
// The scene the program animates: the world, the balloon, the obstacles and the camera, and the
// one-time OpenGL and scene set-up.

#include "math/Vector3d.h"
#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"
#include "sim/step/Rules.h"
#include "sim/step/Step.h"

#include <string>

/// Sky box of 20000 units a side, a board of 5000 by 5000 in 10 by 10 squares, top at z = 0.
extern World world;
/// Radius 50 at BALLOON_START.
extern Balloon balloon;
/// The obstacles; empty until init reads the objects file.
extern ObjectSet objects;
/// A default camera until init replaces it by one built around the balloon.
extern Camera camera;

/// The four globals and the settings' speed factor, pause and help overlay, as the frame step
/// works on them: what main hands bindStepScene at start-up.
StepScene sceneGlobals();

/// The camera init builds: around the balloon's centre, for the window's aspect, from 315 degrees
/// round and 35 up, its true distance four times its base distance of 2000 units.
Camera startCamera();

/// The rules of sim/step/Rules.h applied to the globals: inside world's sky box, inside its
/// solid board, and the balloon put back at its start.
bool insideSky(const Vector3d& point);
bool insideSolidBoard(const Vector3d& point);
void respawnBalloon();

/// The objects file that init reads: obstFileName as given after "-o", else where it is found.
std::string objectsFilePath();
/// The sky image that init loads: the BMP of textureSkyBoxName where it is found.
std::string skyImagePath();

/// The scene's own set-up, which needs no window: the obstacles read, the start camera built.
void initScene();
/// One-time set-up once the window exists: OpenGL state, obstacles, lights, camera, sky texture.
void init();
/// The size of the view the scene is drawn in: the window's size in the settings and the
/// camera's aspect ratio, kept as it was for a size of no height.
void setViewSize(int width, int height);
