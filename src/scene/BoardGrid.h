#pragma once
// The squares of the ground board: which exist in the current version mode, where their cells and
// centres lie and how far each box is shrunk within its cell. The drawing of the board, its
// stencil mask and the balloon's collisions all ask this one type.

#include "math/Rect3d.h"
#include "math/Vector3d.h"

/// x and y shrink of the board's squares in version 3.
extern const double BOX_SCALE;

class BoardGrid {
public:
    /// The ground slab split into nSquaresX by nSquaresY cells; reads the version mode once.
    BoardGrid(const Rect3d& ground, int nSquaresX, int nSquaresY);

    /// (BOX_SCALE, BOX_SCALE, 1) when the board is a checkerboard, (1, 1, 1) otherwise.
    static Vector3d boxScaleFor(bool checkerboard);

    /// True when there is no square along one axis (or both): nothing to draw or meet.
    bool empty() const { return nx <= 0 || ny <= 0; }
    /// True for the squares the board has: from version 3 only those with i + j even.
    bool present(int i, int j) const { return !checkerboard || (i + j) % 2 == 0; }
    /// Low x edge of column i's cell, world units.
    double cellLoX(int i) const { return i * dx + ground.lo.x; }
    /// Low y edge of row j's cell, world units.
    double cellLoY(int j) const { return j * dy + ground.lo.y; }
    /// x of column i's centre, world units.
    double centreX(int i) const { return (i + 0.5) * dx + ground.lo.x; }
    /// y of row j's centre, world units.
    double centreY(int j) const { return (j + 0.5) * dy + ground.lo.y; }

    /// The slab the squares are cut from, world units.
    Rect3d ground;
    /// Squares along x and along y.
    int nx;
    int ny;
    /// Cell size along x and y, world units (0 when the grid is empty).
    double dx;
    double dy;
    /// From version 3 only every other square is present.
    bool checkerboard;
    /// The shrink of each box about its cell's centre.
    Vector3d scale;
};
