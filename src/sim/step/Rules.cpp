#include "sim/step/Rules.h"

#include "scene/World.h"
#include "sim/Balloon.h"

// Constant-initialised (before any object of another unit is built), since the balloon global is
// built from it before main.
const Vector3d BALLOON_START(250.0, -1750.0, 500.0);

bool insideSky(const World& world, const Vector3d& point) {
    const Rect3d& sky = world.box.bounds;
    // Written so that a coordinate that is not a number fails every test.
    return point.x >= sky.lo.x && point.x <= sky.hi.x && point.y >= sky.lo.y && point.y <= sky.hi.y &&
           point.z >= sky.lo.z && point.z <= sky.hi.z;
}

bool insideSolidBoard(const World& world, const Vector3d& point) {
    const Rect3d& board = world.ground;
    // Only a board without gaps is solid; which boards have them, the board's grid knows.
    return !world.grid().checkerboard && point.x > board.lo.x && point.x < board.hi.x &&
           point.y > board.lo.y && point.y < board.hi.y && point.z > board.lo.z && point.z < board.hi.z;
}

void respawnBalloon(Balloon& balloon) { balloon = Balloon(balloon.radius, BALLOON_START); }
