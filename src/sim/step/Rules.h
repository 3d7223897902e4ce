#pragma once
// The rules of the scene that the frame step applies: where the balloon starts, and when it has
// gone where it cannot come back from.

#include "math/Rect3d.h"
#include "math/Vector3d.h"

class Balloon;
class World;

/// Where the balloon starts: over the board, its centre 500 units above the top.
extern const Vector3d BALLOON_START;

/// The program's world: a sky box of 20000 units a side about the origin (units), and a board of
/// 5000 by 5000 units, 200 thick with its top at z = 0, in BOARD_SQUARES by BOARD_SQUARES squares.
/// Literals, so that a world built before main in any file can use them.
constexpr Rect3d SKY_BOX_BOUNDS(Vector3d(-10000.0, -10000.0, -10000.0), Vector3d(10000.0, 10000.0, 10000.0));
constexpr Rect3d BOARD_BOUNDS(Vector3d(-2500.0, -2500.0, -200.0), Vector3d(2500.0, 2500.0, 0.0));
constexpr int BOARD_SQUARES = 10;

/// Whether a point lies inside the world's sky box (its faces included); false for a point with
/// a coordinate that is not a number.
bool insideSky(const World& world, const Vector3d& point);
/// Whether a point lies strictly inside the solid board of versions 1 and 2, where every square is
/// present at full size; false from version 3. A balloon whose centre is there (left by a switch
/// of version while it was inside a gap) stays trapped in the board's middle for ever.
bool insideSolidBoard(const World& world, const Vector3d& point);
/// Puts the balloon back at BALLOON_START at rest (no velocity, no spin, upright), keeping its radius.
void respawnBalloon(Balloon& balloon);
