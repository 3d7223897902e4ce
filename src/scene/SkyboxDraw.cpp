// The drawing half of SkyBox: its images loaded and uploaded, and its faces drawn.
#include "scene/Skybox.h"

#include "base/DataFiles.h"
#include "base/Utilities.h"
#include "draw/MeshCache.h"
#include "render/Renderer.h"

#include <array>
#include <utility>

namespace {

/// The single image covers the top and the four walls; there is no floor.
constexpr int SINGLE_FACES = 5;
constexpr int ALL_FACES = 6;
/// Lowest height of the walls in the single-image mode, in unit-cube coordinates: scaled and
/// lifted by render, it lands on the board's top, so no gap shows between sky and board.
constexpr double SINGLE_WALL_BOTTOM = -0.01;
/// What the faces of the box depend on: mode, image type and the six texture names.
using SkyKey = std::array<unsigned, 8>;

void invalidImageType() { error("Internal error: Invalid image type", true); }

/// Appends one face, a quad of four corners with their texture coordinates, to mesh.
void addFace(Mesh& mesh, const Vector3d (&corners)[4], const float (*coords)[2]) {
    const auto first = static_cast<std::uint32_t>(mesh.indices.size());
    for (int k = 0; k < 4; ++k) {
        mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertexCount()));
        mesh.positions.insert(mesh.positions.end(),
                              {static_cast<float>(corners[k].x), static_cast<float>(corners[k].y),
                               static_cast<float>(corners[k].z)});
        mesh.texCoords.insert(mesh.texCoords.end(), {coords[k][0], coords[k][1]});
    }
    mesh.runs.push_back({MeshPrimitive::Quads, first, 4});
}

/// The corners of face f of the unit cube; in the cross mode the walls come down to the board.
void faceCorners(int f, bool cross, Vector3d (&corners)[4]) {
    for (int k = 0; k < 4; ++k) {
        corners[k] = SkyBox::vertices[SkyBox::faces[f][k]];
        if (cross && corners[k].z < 0.0) {
            corners[k].z = SINGLE_WALL_BOTTOM;
        }
    }
}

/// The cross mode's one image on the top and the four walls: one mesh of five quads.
Mesh crossMesh(const float (*coords)[4][2]) {
    Mesh mesh;
    for (int f = 0; f < SINGLE_FACES; ++f) {
        Vector3d corners[4];
        faceCorners(f, true, corners);
        addFace(mesh, corners, coords[f]);
    }
    return mesh;
}

/// Face f of the six-image mode, drawn with its own texture.
Mesh sixFaceMesh(int f, const float (*coords)[4][2]) {
    Mesh mesh;
    Vector3d corners[4];
    faceCorners(f, false, corners);
    addFace(mesh, corners, coords[f]);
    return mesh;
}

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
    renderer().disable(Capability::DepthTest);
    drawFaces();
    renderer().enable(Capability::DepthTest);
}

void SkyBox::renderBehindScene() const {
    // Tested against the depth already drawn but writing none: the sky shows only where nothing
    // was drawn, exactly as if it had been drawn first, and still covers nothing drawn after it.
    renderer().depthFunc(Compare::LessEqual);
    renderer().depthMask(false);
    drawFaces();
    renderer().depthMask(true);
}

void SkyBox::drawFaces() const {
    // Check the mode before touching any state: a bad image type ends the process.
    const float(*coords)[4][2] = faceCoords();
    const Renderer& r = renderer();
    r.disable(Capability::Lighting);
    r.enable(Capability::Texture2D);
    r.textureMode(TextureMode::Decal);

    r.pushMatrix();
    const Vector3d w = bounds.width();
    r.translate(0.0f, 0.0f, CENTRE_HEIGHT);
    r.scale(static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z));
    // Keyed by everything the faces depend on: the mode, the image type and the textures bound.
    const SkyKey key = {singleImage ? 1u : 0u, static_cast<unsigned>(imageType),
                        textures[0].texId,     textures[1].texId,
                        textures[2].texId,     textures[3].texId,
                        textures[4].texId,     textures[5].texId};
    static MeshCache<std::pair<SkyKey, int>> meshes;
    if (singleImage) {
        // One image for the top and the four walls, whose lower edges come down to the board's top.
        r.bindTexture(textures[0].texId);
        meshes.draw({key, 0}, [&] { return crossMesh(coords); });
    } else {
        for (int f = 0; f < ALL_FACES; ++f) {
            r.bindTexture(textures[f].texId);
            meshes.draw({key, f}, [&] { return sixFaceMesh(f, coords); });
        }
    }
    r.popMatrix();

    r.disable(Capability::Texture2D);
    r.enable(Capability::Lighting);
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
