#pragma once
// The textured box around the scene: six images on a closed cube, or one cross-shaped image
// covering the top and the four walls.

#include "image/Texture.h"
#include "math/Rect3d.h"
#include "math/Vector3d.h"

#include <string>

class SkyBox {
public:
    bool singleImage;
    /// Only its size is used.
    Rect3d bounds;
    Texture textures[6];
    ImageType imageType;

    /// Six-image mode with no images.
    explicit SkyBox(const Rect3d& bounds_);

    void enableSingle();
    void disableSingle();
    /// Loads the image or images that the mode needs from the base name and uploads them.
    void loadTextures(const std::string& baseName, ImageType kind);
    /// Draws the box centred at (0, 0, 200) without depth testing or lighting; leaves lighting
    /// and depth testing on and texturing off.
    void render() const;
    /// The same box drawn after the scene: tested against the depth already there with the
    /// depth function GL_LEQUAL (which it leaves), writing no depth, so it fills only the pixels
    /// nothing covers; leaves lighting on and texturing off.
    void renderBehindScene() const;

    /// The box's centre is lifted by this much, in world units.
    static constexpr float CENTRE_HEIGHT = 200.0f;

    /// Corners of the unit cube centred at the origin.
    static const Vector3d vertices[8];
    /// Corner indices of the six faces, anticlockwise seen from inside.
    static const int faces[6][4];

private:
    /// The faces with their textures bound, under the box's placement; uploaded once per mode,
    /// image type and set of textures, then drawn from the renderer's copy.
    void drawFaces() const;
    /// The coordinate table of the mode and image type; fatal for a mode with none.
    const float (*faceCoords() const)[4][2];
};

/// Texture coordinates per face corner for six PPM images (stored top row first).
extern const float texCoordsPPM[6][4][2];
/// Texture coordinates per face corner for six BMP images (stored bottom row first).
extern const float texCoordsBMP[6][4][2];
/// Texture coordinates per face corner of the single cross-layout BMP image (no bottom face).
extern const float texCoordsSingleBMP[5][4][2];
