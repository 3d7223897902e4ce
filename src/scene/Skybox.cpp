/*
 * Holds the box's geometry and texture coordinates as tables matched by position: entry k of face
 * f in a coordinate table belongs to the corner faces[f][k], so reordering one table means
 * reordering the others.
 */
#include "scene/Skybox.h"

#include <array>

// Index bits pick the side: 1 is high x, 2 is high z, 4 is low y; so 5 = 4 + 1 is (0.5, -0.5,
// -0.5).
const Vector3d SkyBox::vertices[8] = {
    Vector3d(-0.5, 0.5, -0.5), Vector3d(0.5, 0.5, -0.5),   Vector3d(-0.5, 0.5, 0.5),
    Vector3d(0.5, 0.5, 0.5),   Vector3d(-0.5, -0.5, -0.5), Vector3d(0.5, -0.5, -0.5),
    Vector3d(-0.5, -0.5, 0.5), Vector3d(0.5, -0.5, 0.5),
};

// The bottom stays last because the single-image mode draws just the first five.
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

// The PPM table with t replaced by 1 - t.
const float texCoordsBMP[6][4][2] = {
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
};

// Walls meet the top's central square without a seam: corner 2 has (0.25, 0.75) in faces 0, 1 and
// 4.
const float texCoordsSingleBMP[5][4][2] = {
    {{0.25f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.75f}, {0.25f, 0.75f}},
    {{0.0f, 0.25f}, {0.0f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}},
    {{0.75f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.25f}, {0.75f, 0.25f}},
    {{1.0f, 0.75f}, {1.0f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}},
    {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
};

SkyBox::SkyBox(const Rect3d& bounds_)
    : singleImage(false), bounds(bounds_), textures{Texture(NO_IMAGE), Texture(NO_IMAGE), Texture(NO_IMAGE),
                                                    Texture(NO_IMAGE), Texture(NO_IMAGE), Texture(NO_IMAGE)},
      imageType(NO_IMAGE) {}

// Call before loadTextures, which picks one file or six by this flag.
void SkyBox::enableSingle() { singleImage = true; }

void SkyBox::disableSingle() { singleImage = false; }
