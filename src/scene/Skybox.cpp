#include "scene/Skybox.h"

#include "base/DataFiles.h"
#include "base/Utilities.h"

#include <GL/gl.h>

const Vector3d SkyBox::vertices[8] = {
    Vector3d(-0.5, 0.5, -0.5), Vector3d(0.5, 0.5, -0.5),   Vector3d(-0.5, 0.5, 0.5),
    Vector3d(0.5, 0.5, 0.5),   Vector3d(-0.5, -0.5, -0.5), Vector3d(0.5, -0.5, -0.5),
    Vector3d(-0.5, -0.5, 0.5), Vector3d(0.5, -0.5, 0.5),
};

const int SkyBox::faces[6][4] = {
    {0, 1, 3, 2}, // y = +0.5
    {4, 0, 2, 6}, // x = -0.5
    {5, 4, 6, 7}, // y = -0.5
    {1, 5, 7, 3}, // x = +0.5
    {7, 6, 2, 3}, // top
    {4, 5, 1, 0}, // bottom
};

const float texCoordsPPM[6][4][2] = {
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
};

const float texCoordsBMP[6][4][2] = {
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
};

const float texCoordsSingleBMP[5][4][2] = {
    {{0.25f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.75f}, {0.25f, 0.75f}},
    {{0.0f, 0.25f}, {0.0f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}},
    {{0.75f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.25f}, {0.75f, 0.25f}},
    {{1.0f, 0.75f}, {1.0f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}},
    {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
};

namespace {

/// The single image covers the top and the four walls; there is no floor.
constexpr int SINGLE_FACES = 5;
constexpr int ALL_FACES = 6;
/// Lowest height of the walls in the single-image mode, in unit-cube coordinates: scaled and
/// lifted by render, it lands on the board's top, so no gap shows between sky and board.
constexpr double SINGLE_WALL_BOTTOM = -0.01;
/// The box's centre is lifted by this much, in world units.
constexpr float CENTRE_HEIGHT = 200.0f;

void invalidImageType() { error("Internal error: Invalid image type", true); }

} // namespace

SkyBox::SkyBox(const Rect3d& bounds_)
    : singleImage(false), bounds(bounds_), textures{Texture(NO_IMAGE), Texture(NO_IMAGE), Texture(NO_IMAGE),
                                                    Texture(NO_IMAGE), Texture(NO_IMAGE), Texture(NO_IMAGE)},
      imageType(NO_IMAGE) {}

void SkyBox::enableSingle() { singleImage = true; }

void SkyBox::disableSingle() { singleImage = false; }

void SkyBox::loadTextures(const std::string& baseName, ImageType kind) {
    // Recorded even when it is bad: render then refuses to draw with it.
    imageType = kind;
    std::string extension;
    if (kind == PPM) {
        extension = ".ppm";
    } else if (kind == BMP) {
        extension = ".bmp";
    } else {
        error("Tried to load the wrong image type", false);
        return;
    }

    if (singleImage) {
        textures[0].setType(imageType);
        textures[0].loadImage(findDataFile(baseName + extension));
        textures[0].setupTexture();
        return;
    }
    for (int f = 0; f < ALL_FACES; ++f) {
        textures[f].setType(imageType);
        textures[f].loadImage(findDataFile(baseName + "000" + std::to_string(f + 1) + extension));
        textures[f].setupTexture();
    }
}

void SkyBox::render() const {
    // The sky is drawn first and writes no depth, so everything drawn after it covers it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

    glPushMatrix();
    const Vector3d w = bounds.width();
    glTranslatef(0.0f, 0.0f, CENTRE_HEIGHT);
    glScalef(static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z));

    if (singleImage) {
        // Only a BMP cross layout has a coordinate table; anything else ends the process.
        if (imageType != BMP) {
            invalidImageType();
        }
        for (int f = 0; f < SINGLE_FACES; ++f) {
            glBindTexture(GL_TEXTURE_2D, textures[0].texId);
            glBegin(GL_QUADS);
            for (int k = 0; k < 4; ++k) {
                Vector3d v = vertices[faces[f][k]];
                if (v.z < 0.0) {
                    v.z = SINGLE_WALL_BOTTOM;
                }
                glTexCoord2fv(texCoordsSingleBMP[f][k]);
                glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
            }
            glEnd();
        }
    } else {
        // PPM rows are stored top first, BMP rows bottom first: the tables differ in t.
        const float(*coords)[4][2] = nullptr;
        if (imageType == PPM) {
            coords = texCoordsPPM;
        } else if (imageType == BMP) {
            coords = texCoordsBMP;
        } else {
            invalidImageType();
        }
        for (int f = 0; f < ALL_FACES; ++f) {
            glBindTexture(GL_TEXTURE_2D, textures[f].texId);
            glBegin(GL_QUADS);
            for (int k = 0; k < 4; ++k) {
                const Vector3d& v = vertices[faces[f][k]];
                glTexCoord2fv(coords[f][k]);
                glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
            }
            glEnd();
        }
    }

    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}
