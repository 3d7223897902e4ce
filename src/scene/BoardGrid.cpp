/*
 * Fixes the board's cell sizes and box shrink at construction.
 */
#include "scene/BoardGrid.h"

#include "base/Utilities.h"

const double BOX_SCALE = 0.9;

// Members initialise in declaration order, so nx, ny and checkerboard must stay declared before
// dx, dy and scale.
BoardGrid::BoardGrid(const Rect3d& ground_, int nSquaresX, int nSquaresY)
    : ground(ground_), nx(nSquaresX), ny(nSquaresY), dx(nx > 0 ? (ground.hi.x - ground.lo.x) / nx : 0.0),
      dy(ny > 0 ? (ground.hi.y - ground.lo.y) / ny : 0.0), checkerboard(getVersion() > 2),
      scale(boxScaleFor(checkerboard)) {}

Vector3d BoardGrid::boxScaleFor(bool checkerboard) {
    if (checkerboard) {
        return Vector3d(BOX_SCALE, BOX_SCALE, 1.0);
    }
    return Vector3d(1.0, 1.0, 1.0);
}
