#include "sim/Shapes.h"

#include "base/Utilities.h"
#include "scene/DisplayLists.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {

const RGBAcolor SPEC_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

int coarsestLevel = DETAIL_LEVELS - 1;

/// The faceted shell of a unit radius: the same for every sphere, scaled where it is drawn.
void drawShell() {
    static ListCache<int> shell;
    shell.call(0, [] { glutSolidIcosahedron(); });
}

} // namespace

int detailLevel(double pixelRadius) {
    int level = 0;
    while (level < coarsestLevel && pixelRadius < DETAIL_PIXELS[level]) {
        ++level;
    }
    return level;
}

void limitDetail(int coarsest) { coarsestLevel = std::max(0, std::min(coarsest, DETAIL_LEVELS - 1)); }

void drawSphere(double radius, int level) {
    if (level <= 0 || level >= DETAIL_LEVELS) {
        // The sphere's vertices are radius times the unit sphere's, computed by the tessellation:
        // a list per radius keeps them exactly, where scaling one unit sphere would round them anew.
        static ListCache<double> spheres;
        spheres.call(radius, [radius] { glutSolidSphere(radius, SPHERE_DIVISIONS, SPHERE_DIVISIONS); });
        return;
    }
    // A coarse sphere covers a few pixels, where that rounding never shows: one unit sphere per
    // level serves every radius (the normals are renormalised, GL_NORMALIZE being on).
    static ListCache<int> coarse;
    const float r = static_cast<float>(radius);
    glPushMatrix();
    glScalef(r, r, r);
    coarse.call(level, [level] { glutSolidSphere(1.0, DETAIL_DIVISIONS[level], DETAIL_DIVISIONS[level]); });
    glPopMatrix();
}

void drawShelledSphere(double radius, int level) {
    drawSphere(radius, level);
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
