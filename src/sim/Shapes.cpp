#include "sim/Shapes.h"

#include "base/Utilities.h"
#include "scene/DisplayLists.h"

#include <GL/freeglut.h>

namespace {

const RGBAcolor SPEC_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

/// The faceted shell of a unit radius: the same for every sphere, scaled where it is drawn.
void drawShell() {
    static ListCache<int> shell;
    shell.call(0, [] { glutSolidIcosahedron(); });
}

} // namespace

void drawSphere(double radius) {
    // The sphere's vertices are radius times the unit sphere's, computed by the tessellation:
    // a list per radius keeps them exactly, where scaling one unit sphere would round them anew.
    static ListCache<double> spheres;
    spheres.call(radius, [radius] { glutSolidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS); });
}

void drawShelledSphere(double radius) {
    drawSphere(radius);
    if (getVersion() > 2) {
        const float k = static_cast<float>(SHELL_SCALE * radius);
        glPushMatrix();
        glScalef(k, k, k);
        drawShell();
        glPopMatrix();
    }
}

void setSurfaceMaterial(const RGBAcolor& color) {
    constexpr float SHININESS = 50.0f;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, SPEC_COLOR);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, SHININESS);
}
