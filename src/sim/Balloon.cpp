#include "sim/Balloon.h"

#include "base/Utilities.h"
#include "math/Sphere.h"
#include "scene/World.h"
#include "sim/Objects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Folds x onto its distance from zero and records the side it came from.
void scalePositive(double& x, double& sign) {
    if (x < 0) {
        x = -x;
        sign = -1.0;
    }
}

// A centre strictly between the two faces of an axis is level with the box on that axis.
void adjustContact(double& distance, double& halfSize, double& component) {
    if (halfSize > distance) {
        component = 0.0;
    }
}

// How far beyond its radius the balloon must clear a square before the square is skipped without
// its full test: one world unit, plus a part in a billion of the coordinates involved. Both lie
// far above the rounding of the full test at any magnitude.
constexpr double SKIP_MARGIN = 1.0;
constexpr double SKIP_RELATIVE_MARGIN = 1e-9;

// True when c lies outside the interval between a and b (in either order) by more than reach
// and the margin.
bool apartAlong(double c, double a, double b, double reach) {
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double gap = reach + SKIP_RELATIVE_MARGIN * (std::fabs(c) + std::fabs(low) + std::fabs(high));
    return c < low - gap || c > high + gap;
}

// True when the centre lies beyond one of the box's faces by more than reach (the radius and the
// margins): processRectCollision would then find no contact either, since its distance is at
// least the gap along any one axis.
bool clearlyApart(const Vector3d& centre, double reach, const Rect3d& box) {
    return apartAlong(centre.x, box.lo.x, box.hi.x, reach) ||
           apartAlong(centre.y, box.lo.y, box.hi.y, reach) || apartAlong(centre.z, box.lo.z, box.hi.z, reach);
}

// Squares scaled by factors from 0 to 1 stay within their cells, so a cell that the balloon
// clearly misses (a whole row of them along x) holds no contact and needs no box at all: nearly
// every square of the board is decided by a few comparisons.
bool staysWithinCells(const Vector3d& s) {
    return s.x >= 0.0 && s.x <= 1.0 && s.y >= 0.0 && s.y <= 1.0 && s.z >= 0.0 && s.z <= 1.0;
}

void doScale(Vector3d& v, const Vector3d& factors) {
    v.x *= factors.x;
    v.y *= factors.y;
    v.z *= factors.z;
}
} // namespace

Balloon::Balloon() : Balloon(1.0, Vector3d(0.0, 0.0, 0.0)) {}

Balloon::Balloon(double radius_, const Vector3d& position_)
    : radius(radius_), position(position_), velocity(0.0, 0.0, 0.0),
      orientation(0.0, Vector3d(1.0, 0.0, 0.0)), angularVelocity(0.0, 0.0, 0.0) {}

void Balloon::addBoost() { velocity.z += radius; }

void Balloon::addImpulse(double forward, double sideways, const Vector3d& from) {
    // Directions are horizontal: the push never lifts the balloon or drives it into the board.
    Vector3d d = position - from;
    d.z = 0.0;
    d.normalize();
    const Vector3d s = Vector3d::cross(Vector3d::zUnit(), d);
    velocity += forward * d + sideways * s;
}

void Balloon::updateState(double dt) {
    constexpr double SPEED_LIMIT_RADII = 10.0;
    constexpr double SPEED_TOLERANCE = 1e-06;
    constexpr double GROUND_TOLERANCE = 1e-06;
    constexpr double DAMPING = 1.005;
    constexpr double GRAVITY = -50.0;
    constexpr double ORIENTATION_FACTOR = 0.5;
    constexpr double SPIN_LIMIT = 10.0;

    const double maxSpeed = SPEED_LIMIT_RADII * radius;

    position += dt * velocity;

    // The ground test is against the plane z = 0, not the tiles, so it also holds over the gaps
    // of the version-3 board. On the ground the balloon rolls without slipping and friction
    // slows it; in the air only its spin dies away. Both dampings act once per step.
    if (position.z - radius <= GROUND_TOLERANCE) {
        angularVelocity = Vector3d::cross(Vector3d::zUnit(), velocity) / radius;
        velocity /= DAMPING;
    } else {
        angularVelocity /= DAMPING;
    }

    // Explicit first-order step of the orientation, renormalised to stay a rotation.
    const Quaternion qDot = Quaternion::derivative(angularVelocity, orientation);
    orientation += (qDot * dt) * ORIENTATION_FACTOR;
    orientation.normalize();

    velocity.z += GRAVITY * dt;

    const double speed = velocity.length();
    if (speed > maxSpeed + SPEED_TOLERANCE) {
        velocity *= maxSpeed / speed;
    }

    const double spin = angularVelocity.length();
    if (spin > SPIN_LIMIT) {
        angularVelocity *= SPIN_LIMIT / spin;
    }
}

void Balloon::processCollision(const World& world, ObjectSet& objects) {
    processBoardCollision(world);
    if (getVersion() <= 1) {
        return;
    }
    processObjCollision(objects);
}

void Balloon::processBoardCollision(const World& world) {
    // Read the board once: the version, and with it the board's shape, cannot change here.
    const BoardGrid board = world.grid();
    // With no squares along either axis there is no board to meet (and no cell size to divide out).
    if (board.empty()) {
        return;
    }
    const BoardSearch search{board, staysWithinCells(board.scale), radius + SKIP_MARGIN};
    if (search.withinCells && apartAlong(position.z, board.ground.lo.z, board.ground.hi.z, search.reach)) {
        return;
    }

    // Each response takes effect at once, so a later square sees the velocity an earlier one left:
    // across a seam only the first square reverses the approach.
    for (int i = 0; i < board.nx; ++i) {
        const float x0 = static_cast<float>(board.cellLoX(i));
        const float x1 = static_cast<float>(x0 + board.dx);
        if (search.withinCells && apartAlong(position.x, x0, x1, search.reach)) {
            continue;
        }
        for (int j = 0; j < board.ny; ++j) {
            if (const std::optional<Rect3d> box = findSquareBox(search, i, j, x0, x1)) {
                processRectCollision(*box);
            }
        }
    }
}

std::optional<Rect3d> Balloon::findSquareBox(const BoardSearch& search, int i, int j, float x0,
                                             float x1) const {
    const BoardGrid& board = search.board;
    if (!board.present(i, j)) {
        return std::nullopt;
    }
    const float y0 = static_cast<float>(board.cellLoY(j));
    const float y1 = static_cast<float>(y0 + board.dy);
    if (search.withinCells && apartAlong(position.y, y0, y1, search.reach)) {
        return std::nullopt;
    }
    Rect3d box(Vector3d(x0, y0, board.ground.lo.z), Vector3d(x1, y1, board.ground.hi.z));
    box.scale(board.scale);
    if (clearlyApart(position, search.reach, box)) {
        return std::nullopt;
    }
    return box;
}

void Balloon::processRectCollision(const Rect3d& box) {
    constexpr double INSIDE_TOLERANCE = 1e-06;

    const Vector3d c = box.center();
    Vector3d half = box.hi - c;
    Vector3d d = position - c;

    // Work in the positive octant of the box and remember on which side the balloon lies.
    Vector3d sign(1.0, 1.0, 1.0);
    scalePositive(d.x, sign.x);
    scalePositive(d.y, sign.y);
    scalePositive(d.z, sign.z);

    // From the centre to the nearest point of the box: zero on the axes where the centre lies
    // between the faces, so faces, edges and corners need no cases of their own.
    Vector3d p = half - d;
    adjustContact(d.x, half.x, p.x);
    adjustContact(d.y, half.y, p.y);
    adjustContact(d.z, half.z, p.z);
    doScale(p, sign);

    const double distance = p.length();
    if (!(radius > distance)) {
        return;
    }
    // A centre inside the box (or on its surface) is pushed out away from the box's centre.
    const Vector3d v = distance < INSIDE_TOLERANCE ? position - c : p;
    const Vector3d contact = position + radius * Vector3d::normalize(v);
    collisionResponse(contact);
}

void Balloon::processObjCollision(ObjectSet& objects) {
    const Sphere s(radius, position);
    const int k = objects.collidesWith(s);
    if (k >= 0) {
        collisionResponse(objects[k].getContactPt(s));
    }
}

void Balloon::collisionResponse(const Vector3d& contact) {
    const Vector3d r = contact - position;
    // A contact on the centre itself (the centre exactly at a box's or an obstacle's centre) has
    // no direction to bounce along, and dividing by its squared length would fill the velocity
    // with NaNs; the balloon carries on untouched. Squared lengths below the smallest normal
    // double count as zero, since their reciprocal already overflows.
    const double lengthSquared = Vector3d::dot(r, r);
    if (!(lengthSquared >= std::numeric_limits<double>::min())) {
        return;
    }
    if (Vector3d::dot(r, velocity) < 0) {
        return;
    }
    const Vector3d vPar = Vector3d::parProject(velocity, r);
    const Vector3d vOrth = Vector3d::orthProject(velocity, r);
    const Vector3d n = Vector3d::normalize(r);
    // The spin is replaced by the rolling spin along the contact; half the approach bounces back.
    constexpr double RESTITUTION = 0.5;
    angularVelocity = Vector3d::cross(vOrth, n) * (1.0 / radius);
    velocity = vOrth - RESTITUTION * vPar;
}
