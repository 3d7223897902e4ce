// The drawing half of Texture: the upload of its pixels through the renderer. Kept apart from the
// loading so that what only reads pictures needs no renderer.
#include "image/Texture.h"

#include "image/PixelArray.h"
#include "render/GlErrors.h"
#include "render/Renderer.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {
/// A scaled texture is made and uploaded in bands of rows of about this many bytes.
constexpr std::size_t UPLOAD_BAND_BYTES = 4 * 1024 * 1024;
} // namespace

void Texture::setupTexture() {
    const Renderer& r = renderer();
    texId = r.createTexture();
    r.enable(Capability::Texture2D);
    r.textureSampling(true, true);
    uploadPixels();
    r.disable(Capability::Texture2D);
    checkGLerror("Set up texture");
}

void Texture::fitToDriver() {
    const int maxSide = renderer().limits().maxTextureSize;
    if (data == nullptr || maxSide <= 0) {
        return;
    }
    int width = fitSide(size.width, maxSide);
    int height = fitSide(size.height, maxSide);
    // The largest side is no promise for every size and format: the proxy asks the driver
    // itself, and each refusal halves the longer side.
    for (;;) {
        if (renderer().textureFits(width, height) || (width == 1 && height == 1)) {
            break;
        }
        int& longer = width >= height ? width : height;
        longer = std::max(1, longer / 2);
    }
    if (width != size.width || height != size.height) {
        std::cerr << "  Scaling down to " << height << " x " << width
                  << ", the largest texture the driver takes" << std::endl;
        size = Size3d(width, height, size.depth);
    }
}

void Texture::uploadPixels() {
    fitToDriver();
    const bool whole = pictureSize.width == size.width && pictureSize.height == size.height;
    if (whole || data == nullptr || pictureSize.width <= 0 || pictureSize.height <= 0) {
        renderer().textureImage(size.width, size.height, data);
        return;
    }
    // The sky box maps the whole texture, so the picture is stretched over all of it. The texture
    // is filled a band of rows at a time, so that beside the picture only the driver's copy of the
    // texture and one band are ever held.
    renderer().textureImage(size.width, size.height, nullptr);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(size.width);
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, UPLOAD_BAND_BYTES / rowBytes));
    std::vector<unsigned char> band(rowBytes * static_cast<std::size_t>(std::min(bandRows, size.height)));
    for (int first = 0; first < size.height; first += bandRows) {
        const int count = std::min(bandRows, size.height - first);
        scalePictureRows(data, pictureSize.width, pictureSize.width, pictureSize.height, size.width,
                         size.height, first, count, band.data());
        renderer().textureRows(first, size.width, count, band.data());
    }
}
