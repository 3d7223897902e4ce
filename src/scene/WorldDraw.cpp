// The drawing half of World: the lights, the board's boxes, the sky and its mirror image.
#include "scene/World.h"

#include "draw/DisplayLists.h"
#include "draw/ViewVolume.h"

#include <GL/freeglut.h>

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
void setUpPointLight(GLenum light, const RGBAcolor& color, float quadratic) {
    glLightfv(light, GL_DIFFUSE, color);
    glLightfv(light, GL_SPECULAR, color);
    glLightf(light, GL_CONSTANT_ATTENUATION, 0.0f);
    glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic);
    glEnable(light);
}

/// The unit cube of every box, built once.
void drawUnitCube() {
    static ListCache<int> cube;
    cube.call(0, [] { glutSolidCube(1.0); });
}

} // namespace

void World::initializeLighting() const {
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, GLOBAL_AMBIENT);

    glLightfv(GL_LIGHT1, GL_DIFFUSE, LIGHT1_DIFF);
    glLightfv(GL_LIGHT1, GL_SPECULAR, LIGHT1_DIFF);
    glEnable(GL_LIGHT1);

    setUpPointLight(GL_LIGHT2, LIGHT2_DIFF, LIGHT2_QUADRATIC);
    setUpPointLight(GL_LIGHT3, LIGHT3_DIFF, LIGHT3_QUADRATIC);

    glEnable(GL_LIGHTING);
}

void World::setLightPositions(const Vector3d& balloonCenter) const {
    glLightfv(GL_LIGHT1, GL_POSITION, light1Pos);
    const float light2Pos[4] = {static_cast<float>(balloonCenter.x), static_cast<float>(balloonCenter.y),
                                static_cast<float>(balloonCenter.z + LIGHT2_HEIGHT), 1.0f};
    glLightfv(GL_LIGHT2, GL_POSITION, light2Pos);
    glLightfv(GL_LIGHT3, GL_POSITION, LIGHT3_POS);
}

void World::renderSky(bool behindBoard) const {
    // The sky is seen from inside and its mirror image has the opposite winding: no face of
    // either may be culled.
    glDisable(GL_CULL_FACE);
    const auto draw = [&] { behindBoard ? box.renderBehindScene() : box.render(); };
    draw();
    // The mirror image closes the space below the board.
    glPushMatrix();
    glScalef(1.0f, 1.0f, -1.0f);
    draw();
    glPopMatrix();
}

void World::render() const {
    // The sky writes no depth, so the board drawn after it covers it.
    renderSky(false);
    renderGround();
    glEnable(GL_CULL_FACE);
}

void World::render(const Vector3d& eye) const { render(eye, ViewVolume::current()); }

void World::render(const Vector3d& eye, const ViewVolume& view) const {
    if (!holdsBoardAndEye(eye)) {
        renderSky(false);
        renderGround(view);
        glEnable(GL_CULL_FACE);
        return;
    }
    // With the eye and the board inside the sky, every ray meets the board before the sky's face,
    // so the sky drawn after the board and tested against its depth fills only the pixels the
    // board leaves free: the same picture without shading the sky behind the board.
    renderGround(view);
    renderSky(true);
    glEnable(GL_CULL_FACE);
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
    glDisable(GL_CULL_FACE);
    glColor3fv(GROUND_COLOR);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, GROUND_COLOR);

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
            glPushMatrix();
            glTranslatef(static_cast<float>(board.centreX(i)), static_cast<float>(board.centreY(j)),
                         static_cast<float>(cz));
            glScalef(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
            drawUnitCube();
            glPopMatrix();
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
    for (int i = 0; i < nSquaresX; ++i) {
        for (int j = 0; j < nSquaresY; ++j) {
            if (!board.present(i, j)) {
                continue;
            }
            glPushMatrix();
            glTranslatef(static_cast<float>(board.centreX(i)), static_cast<float>(board.centreY(j)), 0.0f);
            glBegin(GL_QUADS);
            glVertex3f(-hx, -hy, 0.0f);
            glVertex3f(hx, -hy, 0.0f);
            glVertex3f(hx, hy, 0.0f);
            glVertex3f(-hx, hy, 0.0f);
            glEnd();
            glPopMatrix();
        }
    }
}

void World::loadTextures(const std::string& baseName, ImageType kind) { box.loadTextures(baseName, kind); }
