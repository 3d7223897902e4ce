#pragma once
// The fixed scenery: sky box, ground board of square tiles, the three lights and the planar
// shadow projection.

#include "image/Texture.h"
#include "math/RGBAcolor.h"
#include "math/Rect3d.h"
#include "math/Vector3d.h"
#include "scene/BoardGrid.h"
#include "scene/Skybox.h"

#include <string>

class ViewVolume;

class World {
public:
    SkyBox box;
    Rect3d ground;
    int nSquaresX;
    int nSquaresY;
    /// Homogeneous position of light 1: a directional light from above the -x, -y side.
    float light1Pos[4];

    /// Sky box and ground the cube from (-1, -1, -1) to (1, 1, 1); 1 x 1 squares.
    World();
    World(const Rect3d& skyBounds, const Rect3d& ground_, int nSquaresX_, int nSquaresY_);

    void initLight1();
    /// One-time light set-up (needs a GL context).
    void initializeLighting() const;
    /// Places the lights under the current view matrix; light 2 hangs above the balloon's centre.
    void setLightPositions(const Vector3d& balloonCenter) const;
    /// The 16 floats (column-major) projecting from light 1 onto the plane z = 1.
    void makeShadowMatrix(float* m) const;
    /// Whether eye lies strictly above the shadows' plane (z = 1), where a shadow drawn
    /// counter-clockwise seen from above faces it.
    bool seesShadowsFromAbove(const Vector3d& eye) const;
    /// (BOX_SCALE, BOX_SCALE, 1) from version 3, (1, 1, 1) before.
    Vector3d getBoxScale() const;
    Vector3d getGroundCenter() const;
    /// The board's squares in the current version mode.
    BoardGrid grid() const;
    /// Sky box, its mirror image through z = 0, then the board; leaves face culling on.
    void render() const;
    /// The same picture as render for a view from eye: when the eye and the board lie inside the
    /// sky, the board comes first and the sky fills only the pixels it leaves; leaves culling on.
    void render(const Vector3d& eye) const;
    /// The same against the frame's view volume, already taken from the current matrices.
    void render(const Vector3d& eye, const ViewVolume& view) const;
    /// True when eye and the board lie strictly inside the sky box and its mirror image.
    bool holdsBoardAndEye(const Vector3d& eye) const;
    /// The present squares as lit solid boxes, culling off: one cube built once, placed and sized
    /// for each square; boxes wholly outside the view are not sent.
    void renderGround() const;
    /// The same against a view volume already taken from the current matrices.
    void renderGround(const ViewVolume& view) const;
    /// The top faces of the present squares as flat quads at z = 0, no colour or material.
    void drawSquares() const;
    void skyBoxEnableSingle();
    void skyBoxDisableSingle();
    void loadTextures(const std::string& baseName, ImageType kind);

private:
    /// The sky box and its mirror image through z = 0, without culling; behindBoard tests them
    /// against the depth the board left.
    void renderSky(bool behindBoard) const;
};
