#pragma once
// One image (plain PPM or 24-bit BMP) loaded from a file and uploaded as one OpenGL texture.

#include "math/Size3d.h"

#include <istream>
#include <memory>
#include <string>

class RGBpixmap;

/// The kind of file a texture loads.
enum ImageType { NO_IMAGE = 0, PPM = 1, BMP = 2 };

class Texture {
public:
    /// Largest width or height of a PPM image, in pixels.
    static constexpr int MAX_PPM_SIDE = 16384;

    /// The OpenGL texture name; 0 until setupTexture.
    unsigned int texId = 0;
    ImageType type;
    /// Present only for a loaded BMP image.
    std::unique_ptr<RGBpixmap> pixmap;
    /// width * height * depth bytes, rows as the file stores them, each pixel red, green, blue.
    unsigned char* data = nullptr;
    Size3d size{0, 0, 0};
    /// The maximum sample value of a PPM header (printed, never used to scale).
    int maxValue = 0;

    explicit Texture(ImageType type_);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Sets the kind; fatal once an image is held.
    void setType(ImageType type_);
    /// Loads the named file according to type.
    void loadImage(const std::string& fileName);
    /// Reads a plain PPM file's contents; on a malformed file says why and leaves no image.
    /// Returns true when an image was loaded.
    bool loadPPM(std::istream& in);
    /// Creates the OpenGL texture, uploads the pixels and leaves GL_TEXTURE_2D disabled.
    void setupTexture();
    /// Releases the image memory, clears size and sets texId to 0 (the GL object stays).
    void freeAll();
    /// Replaces an owned data array by width * height * depth uninitialised bytes.
    void acquireImgMemory(const Size3d& newSize);

private:
    /// Releases whatever image the texture owns (its own array and the pixmap) and clears size.
    void releaseImage();
    /// Ends the progress line, reports why a PPM file was refused and leaves no image.
    bool rejectPPM(const std::string& message);
};
