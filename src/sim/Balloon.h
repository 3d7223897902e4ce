#pragma once
// The simulated balloon: a sphere that falls, is pushed, rolls and spins, and bounces off the
// board's squares and the obstacles.

#include "math/Quaternion.h"
#include "math/Rect3d.h"
#include "math/Vector3d.h"
#include "scene/BoardGrid.h"

#include <optional>

class World;
class ObjectSet;

class Balloon {
public:
    double radius;
    Vector3d position;
    /// Units per second.
    Vector3d velocity;
    /// Unit quaternion from the rest pose, renormalised every step.
    Quaternion orientation;
    /// Spin vector: axis and rate in radians per second.
    Vector3d angularVelocity;

    /// Radius 1 at the origin, at rest.
    Balloon();
    /// At rest at position, identity orientation.
    Balloon(double radius_, const Vector3d& position_);

    /// Adds radius to the vertical velocity.
    void addBoost();
    /// Horizontal push: forward along the horizontal direction from `from` to the balloon,
    /// sideways to the left of it (units per second).
    void addImpulse(double forward, double sideways, const Vector3d& from);
    /// Advances the motion by dt seconds.
    void updateState(double dt);
    /// Geometry only (and, in version 1, its own flat shadow disc).
    void draw() const;
    /// Sets the balloon's material, then draws.
    void render() const;

    /// Tests the board's squares and, from version 2, the obstacles.
    void processCollision(const World& world, ObjectSet& objects);
    /// Tests every present square of the board.
    void processBoardCollision(const World& world);
    /// Tests one box and responds to a contact.
    void processRectCollision(const Rect3d& box);
    /// Tests the obstacles and responds to the first overlap.
    void processObjCollision(ObjectSet& objects);
    /// Reverses and halves the velocity towards a contact point on the surface and sets the spin.
    void collisionResponse(const Vector3d& contact);

private:
    /// The board as the search for contacts reads it once per frame.
    struct BoardSearch {
        BoardGrid board;
        /// True when every box stays within its cell, so a cell clearly missed holds no contact.
        bool withinCells;
        /// The radius plus the margin beyond which a square is skipped, world units.
        double reach;
    };
    /// The box of square (i, j), whose column runs from x0 to x1, scaled as the board says; none
    /// when the square is absent or the balloon clearly misses it.
    std::optional<Rect3d> findSquareBox(const BoardSearch& search, int i, int j, float x0, float x1) const;
};
