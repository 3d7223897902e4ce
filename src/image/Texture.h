#pragma once
// One image (PPM or 24-bit BMP) loaded from a file and uploaded as one OpenGL texture.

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
    /// The reader of a loaded BMP image, present only for one; it has handed its pixels to data.
    std::unique_ptr<RGBpixmap> pixmap;
    /// The picture: pictureSize.width * pictureSize.height * depth bytes, rows packed tight as the
    /// file stores them, each pixel red, green, blue. Owned by the texture whatever the kind:
    /// allocated with allocatePixels and released with releasePixels (image/PixelArray.h).
    unsigned char* data = nullptr;
    /// The sides of the texture: those of the picture, or for a BMP the powers of two they round
    /// up to; setupTexture lowers them to what the driver takes.
    Size3d size{0, 0, 0};
    /// The sides of the picture that data holds: the whole of size, except for a BMP whose sides
    /// are not powers of two.
    Size3d pictureSize{0, 0, 0};
    /// The maximum sample value of a PPM header; every sample is scaled from it to 0 to 255.
    int maxValue = 0;

    explicit Texture(ImageType type_);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Sets the kind; fatal once an image is held.
    void setType(ImageType type_);
    /// Loads the named file according to type. Only a regular file (or a link to one) is opened.
    void loadImage(const std::string& fileName);
    /// Reads a PPM file's contents (P3 or P6, maximum 1 to 65535); on a malformed file says why
    /// and leaves no image. Returns true when an image was loaded.
    bool loadPPM(std::istream& in);
    /// Creates the OpenGL texture, uploads the pixels and leaves GL_TEXTURE_2D disabled. A picture
    /// of other sides than size (a BMP rounded to powers of two) is scaled to fill the whole
    /// texture, a band of rows at a time; a size larger than the driver takes is first lowered
    /// to one it takes, and the picture scaled down to it.
    void setupTexture();
    /// The side of a texture that is to be side pixels long on a driver whose largest texture
    /// side is maxSide: side itself when it fits, else maxSide (at least 1).
    static int fitSide(int side, int maxSide);
    /// Releases the image memory, clears size and sets texId to 0 (the GL object stays).
    void freeAll();
    /// Replaces the data array by width * height * depth bytes.
    void acquireImgMemory(const Size3d& newSize);

private:
    /// Releases whatever image the texture owns (its own array and the pixmap) and clears size.
    void releaseImage();
    /// Ends the progress line, reports why a PPM file was refused and leaves no image.
    bool rejectPPM(const std::string& message);
    /// Loads a PPM file through loadPPM, with the progress line; says so when it fails.
    void loadPPMFile(const std::string& fileName);
    /// Loads a BMP file through a pixmap and takes its pixels; ends the process when it fails.
    void loadBMPFile(const std::string& fileName);
    /// Lowers size, if need be, to sides the driver takes for an RGB texture, and says so.
    void fitToDriver();
    /// Hands data to OpenGL as the bound texture's level 0, the picture scaled to fill it.
    void uploadPixels();
};
