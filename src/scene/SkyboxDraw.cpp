// The drawing half of SkyBox: its images loaded and uploaded, and its faces drawn.
#include "scene/Skybox.h"

#include "base/DataFiles.h"
#include "base/Utilities.h"
#include "draw/DisplayLists.h"

#include <GL/gl.h>

#include <array>

namespace {

/// The single image covers the top and the four walls; there is no floor.
constexpr int SINGLE_FACES = 5;
constexpr int ALL_FACES = 6;
/// Lowest height of the walls in the single-image mode, in unit-cube coordinates: scaled and
/// lifted by render, it lands on the board's top, so no gap shows between sky and board.
constexpr double SINGLE_WALL_BOTTOM = -0.01;
/// What the compiled faces of the box depend on: mode, image type and the six texture names.
using SkyListKey = std::array<unsigned, 8>;

void invalidImageType() { error("Internal error: Invalid image type", true); }

} // namespace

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
    drawFaces();
    glEnable(GL_DEPTH_TEST);
}

void SkyBox::renderBehindScene() const {
    // Tested against the depth already drawn but writing none: the sky shows only where nothing
    // was drawn, exactly as if it had been drawn first, and still covers nothing drawn after it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    drawFaces();
    glDepthMask(GL_TRUE);
}

void SkyBox::drawFaces() const {
    // Check the mode before touching any state: a bad image type ends the process.
    const float(*coords)[4][2] = faceCoords();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

    glPushMatrix();
    const Vector3d w = bounds.width();
    glTranslatef(0.0f, 0.0f, CENTRE_HEIGHT);
    glScalef(static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z));
    // Keyed by everything the faces depend on: the mode, the image type and the textures bound.
    const SkyListKey key = {singleImage ? 1u : 0u, static_cast<unsigned>(imageType),
                            textures[0].texId,     textures[1].texId,
                            textures[2].texId,     textures[3].texId,
                            textures[4].texId,     textures[5].texId};
    static ListCache<SkyListKey> lists;
    lists.call(key, [&] { singleImage ? emitCross(coords) : emitSixFaces(coords); });
    glPopMatrix();

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

const float (*SkyBox::faceCoords() const)[4][2] {
    // Only a BMP cross layout has a coordinate table in the single-image mode; PPM rows are
    // stored top first, BMP rows bottom first, so the six-image tables differ in t.
    if (singleImage && imageType == BMP) {
        return texCoordsSingleBMP;
    }
    if (!singleImage && imageType == PPM) {
        return texCoordsPPM;
    }
    if (!singleImage && imageType == BMP) {
        return texCoordsBMP;
    }
    invalidImageType();
    return nullptr;
}

void SkyBox::emitCross(const float (*coords)[4][2]) const {
    // One image for the top and the four walls, whose lower edges come down to the board's top.
    glBindTexture(GL_TEXTURE_2D, textures[0].texId);
    for (int f = 0; f < SINGLE_FACES; ++f) {
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            Vector3d v = vertices[faces[f][k]];
            if (v.z < 0.0) {
                v.z = SINGLE_WALL_BOTTOM;
            }
            emitCorner(coords[f][k], v);
        }
        glEnd();
    }
}

void SkyBox::emitSixFaces(const float (*coords)[4][2]) const {
    for (int f = 0; f < ALL_FACES; ++f) {
        glBindTexture(GL_TEXTURE_2D, textures[f].texId);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            emitCorner(coords[f][k], vertices[faces[f][k]]);
        }
        glEnd();
    }
}

void SkyBox::emitCorner(const float* texCoord, const Vector3d& v) {
    glTexCoord2fv(texCoord);
    glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
