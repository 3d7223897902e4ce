#pragma once
// The scene the program animates: the world, the balloon, the obstacles and the camera, and the
// one-time OpenGL and scene set-up.

#include "math/Vector3d.h"
#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"

#include <string>

/// Where the balloon starts: over the board, its centre 500 units above the top.
extern const Vector3d BALLOON_START;

/// Sky box of 20000 units a side, a board of 5000 by 5000 in 10 by 10 squares, top at z = 0.
extern World world;
/// Radius 50 at BALLOON_START.
extern Balloon balloon;
/// The obstacles; empty until init reads the objects file.
extern ObjectSet objects;
/// A default camera until init replaces it by one built around the balloon.
extern Camera camera;

/// The camera init builds: around the balloon's centre, for the window's aspect, from 315 degrees
/// round and 35 up, its true distance four times its base distance of 2000 units.
Camera startCamera();

/// Whether a point lies inside the world's sky box (its faces included); false for a point with
/// a coordinate that is not a number.
bool insideSky(const Vector3d& point);
/// Whether a point lies strictly inside the solid board of versions 1 and 2, where every square is
/// present at full size; false from version 3. A balloon whose centre is there (left by a switch
/// of version while it was inside a gap) stays trapped in the board's middle for ever.
bool insideSolidBoard(const Vector3d& point);
/// Puts the balloon back at BALLOON_START at rest (no velocity, no spin, upright), as at start-up.
void respawnBalloon();

/// The objects file that init reads: obstFileName as given after "-o", else where it is found.
std::string objectsFilePath();
/// The sky image that init loads: the BMP of textureSkyBoxName where it is found.
std::string skyImagePath();

/// One-time set-up once the window exists: OpenGL state, obstacles, lights, camera, sky texture.
void init();
