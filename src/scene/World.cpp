#include "scene/World.h"

#include <cmath>

namespace {
/// The plane z = 1 as (a, b, c, d): shadows lie one unit above the board so that
/// they do not z-fight with its top.
constexpr float SHADOW_PLANE[4] = {0.0f, 0.0f, 1.0f, -1.0f};
} // namespace

World::World()
    : World(Rect3d(Vector3d(-1, -1, -1), Vector3d(1, 1, 1)), Rect3d(Vector3d(-1, -1, -1), Vector3d(1, 1, 1)),
            1, 1) {}

World::World(const Rect3d& skyBounds, const Rect3d& ground_, int nSquaresX_, int nSquaresY_)
    : box(skyBounds), ground(ground_), nSquaresX(nSquaresX_), nSquaresY(nSquaresY_), light1Pos{} {
    initLight1();
}

void World::initLight1() {
    light1Pos[0] = -5.0f;
    light1Pos[1] = -5.0f;
    light1Pos[2] = 10.0f;
    light1Pos[3] = 0.0f;
}

void World::makeShadowMatrix(float* m) const {
    const float* l = light1Pos;
    const float* p = SHADOW_PLANE;
    const float dot = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[4 * i + j] = (i == j ? dot : 0.0f) - l[j] * p[i];
        }
    }
}

bool World::seesShadowsFromAbove(const Vector3d& eye) const {
    const float* p = SHADOW_PLANE;
    return p[0] * eye.x + p[1] * eye.y + p[2] * eye.z + p[3] > 0.0;
}

Vector3d World::getBoxScale() const { return grid().scale; }

BoardGrid World::grid() const { return BoardGrid(ground, nSquaresX, nSquaresY); }

Vector3d World::getGroundCenter() const { return 0.5 * (ground.lo + ground.hi); }

bool World::holdsBoardAndEye(const Vector3d& eye) const {
    // The hull of the sky and its mirror image through z = 0.
    const Vector3d half = 0.5 * box.bounds.width();
    const double top = SkyBox::CENTRE_HEIGHT + half.z;
    const auto inside = [&](const Vector3d& p) {
        return std::fabs(p.x) < half.x && std::fabs(p.y) < half.y && std::fabs(p.z) < top;
    };
    return inside(eye) && inside(ground.lo) && inside(ground.hi);
}

void World::skyBoxEnableSingle() { box.enableSingle(); }

void World::skyBoxDisableSingle() { box.disableSingle(); }
