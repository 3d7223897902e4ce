// The drawing half of World: the lights, the board's boxes, the sky and its mirror image.
#include "scene/World.h"

#include "draw/MeshCache.h"
#include "draw/ViewVolume.h"
#include "render/Renderer.h"
#include "render/Solids.h"

#include <cmath>

namespace {

const RGBAcolor GLOBAL_AMBIENT(0.1f, 0.1f, 0.1f, 1.0f);
const RGBAcolor LIGHT1_DIFF(0.75f, 0.75f, 0.75f, 1.0f);
const RGBAcolor LIGHT2_DIFF(30.0f, 30.0f, 30.0f, 1.0f);
const RGBAcolor LIGHT3_DIFF(30.0f, 30.0f, 30.0f, 1.0f);
const RGBAcolor LIGHT3_POS(300.0f, -1700.0f, 300.0f, 1.0f);
const RGBAcolor GROUND_COLOR(0.4f, 0.4f, 0.4f, 1.0f);

/// Lights 2 and 3 are far brighter than 1 and fade with the square of the distance.
constexpr float LIGHT2_QUADRATIC = 0.001f;
constexpr float LIGHT3_QUADRATIC = 0.0005f;
/// Light 2 hangs this far above the balloon's centre, in world units.
constexpr double LIGHT2_HEIGHT = 200.0;

/// A bright light that fades with the square of the distance only, switched on.
void setUpPointLight(int light, const RGBAcolor& color, float quadratic) {
    const Renderer& r = renderer();
    r.light(light, LightParameter::Diffuse, color);
    r.light(light, LightParameter::Specular, color);
    r.lightScalar(light, LightScalar::ConstantAttenuation, 0.0f);
    r.lightScalar(light, LightScalar::LinearAttenuation, 0.0f);
    r.lightScalar(light, LightScalar::QuadraticAttenuation, quadratic);
    r.enable(lightCapability(light));
}

/// The unit cube of every box, built once.
void drawUnitCube() {
    static MeshCache<int> cube;
    cube.draw(0, [] { return solidCube(1.0); });
}

} // namespace

void World::initializeLighting() const {
    const Renderer& r = renderer();
    r.lightModelAmbient(GLOBAL_AMBIENT);

    r.light(1, LightParameter::Diffuse, LIGHT1_DIFF);
    r.light(1, LightParameter::Specular, LIGHT1_DIFF);
    r.enable(Capability::Light1);

    setUpPointLight(2, LIGHT2_DIFF, LIGHT2_QUADRATIC);
    setUpPointLight(3, LIGHT3_DIFF, LIGHT3_QUADRATIC);

    r.enable(Capability::Lighting);
}

void World::setLightPositions(const Vector3d& balloonCenter) const {
    const Renderer& r = renderer();
    r.light(1, LightParameter::Position, light1Pos);
    const float light2Pos[4] = {static_cast<float>(balloonCenter.x), static_cast<float>(balloonCenter.y),
                                static_cast<float>(balloonCenter.z + LIGHT2_HEIGHT), 1.0f};
    r.light(2, LightParameter::Position, light2Pos);
    r.light(3, LightParameter::Position, LIGHT3_POS);
}

void World::renderSky(bool behindBoard) const {
    // The sky is seen from inside and its mirror image has the opposite winding: no face of
    // either may be culled.
    const Renderer& r = renderer();
    r.disable(Capability::CullFace);
    const auto draw = [&] { behindBoard ? box.renderBehindScene() : box.render(); };
    draw();
    // The mirror image closes the space below the board.
    r.pushMatrix();
    r.scale(1.0f, 1.0f, -1.0f);
    draw();
    r.popMatrix();
}

void World::render() const {
    // The sky writes no depth, so the board drawn after it covers it.
    renderSky(false);
    renderGround();
    renderer().enable(Capability::CullFace);
}

void World::render(const Vector3d& eye) const { render(eye, ViewVolume::current()); }

void World::render(const Vector3d& eye, const ViewVolume& view) const {
    if (!holdsBoardAndEye(eye)) {
        renderSky(false);
        renderGround(view);
        renderer().enable(Capability::CullFace);
        return;
    }
    // With the eye and the board inside the sky, every ray meets the board before the sky's face,
    // so the sky drawn after the board and tested against its depth fills only the pixels the
    // board leaves free: the same picture without shading the sky behind the board.
    renderGround(view);
    renderSky(true);
    renderer().enable(Capability::CullFace);
}

void World::renderGround() const { renderGround(ViewVolume::current()); }

void World::renderGround(const ViewVolume& view) const {
    const BoardGrid board = grid();
    if (board.empty()) {
        return;
    }
    // The boxes' back faces stay: the board is drawn with the depth function GL_LEQUAL, so at the
    // pixels of a box's silhouette where a back face drawn after a front face meets it at the same
    // depth, the back face is what shows.
    const Renderer& r = renderer();
    r.disable(Capability::CullFace);
    r.color(GROUND_COLOR.rgba[0], GROUND_COLOR.rgba[1], GROUND_COLOR.rgba[2], 1.0f);
    r.material(LightParameter::AmbientAndDiffuse, GROUND_COLOR);

    const double sx = board.dx * board.scale.x;
    const double sy = board.dy * board.scale.y;
    const double sz = (ground.hi.z - ground.lo.z) * board.scale.z;
    const double cz = ground.lo.z + 0.5 * sz;
    // A box wholly outside the view would be clipped away whole: it is not sent.
    const double reach = 0.5 * std::sqrt(sx * sx + sy * sy + sz * sz);
    for (int i = 0; i < nSquaresX; ++i) {
        for (int j = 0; j < nSquaresY; ++j) {
            if (!board.present(i, j) ||
                view.excludesSphere(Vector3d(board.centreX(i), board.centreY(j), cz), reach)) {
                continue;
            }
            r.pushMatrix();
            r.translate(static_cast<float>(board.centreX(i)), static_cast<float>(board.centreY(j)),
                        static_cast<float>(cz));
            r.scale(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
            drawUnitCube();
            r.popMatrix();
        }
    }
}

void World::drawSquares() const {
    const BoardGrid board = grid();
    if (board.empty()) {
        return;
    }
    const float hx = static_cast<float>(board.dx * board.scale.x / 2.0);
    const float hy = static_cast<float>(board.dy * board.scale.y / 2.0);
    const Renderer& r = renderer();
    for (int i = 0; i < nSquaresX; ++i) {
        for (int j = 0; j < nSquaresY; ++j) {
            if (!board.present(i, j)) {
                continue;
            }
            r.pushMatrix();
            r.translate(static_cast<float>(board.centreX(i)), static_cast<float>(board.centreY(j)), 0.0f);
            r.begin(MeshPrimitive::Quads);
            r.vertex(-hx, -hy, 0.0f);
            r.vertex(hx, -hy, 0.0f);
            r.vertex(hx, hy, 0.0f);
            r.vertex(-hx, hy, 0.0f);
            r.end();
            r.popMatrix();
        }
    }
}

void World::loadTextures(const std::string& baseName, ImageType kind) { box.loadTextures(baseName, kind); }
