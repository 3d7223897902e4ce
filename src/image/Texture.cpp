#include "image/Texture.h"

#include "base/Files.h"
#include "base/Utilities.h"
#include "image/PixelArray.h"
#include "image/PpmReader.h"
#include "image/RGBpixmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace {
/// The line that says a PPM file was not loaded, naming it; for a name that is no regular file
/// (a FIFO, a device, a directory) also what it is, and for one that exists but cannot be opened
/// the system's reason (the errno of the open) on the next line.
void reportUnloadable(const std::string& fileName, FileKind kind, int reason = 0) {
    std::cerr << "There was a problem loading the file: " << fileName << openFailureDetail(kind, reason)
              << std::endl;
}
} // namespace

Texture::Texture(ImageType type_) : type(type_) {}

Texture::~Texture() { freeAll(); }

void Texture::setType(ImageType type_) {
    if (data != nullptr || pixmap) {
        error("Cannot alter image type after image is allocated", true);
        return;
    }
    type = type_;
}

void Texture::loadImage(const std::string& fileName) {
    switch (type) {
    case PPM: loadPPMFile(fileName); return;
    case BMP: loadBMPFile(fileName); return;
    default: error("Internal error: Invalid image type", false); return;
    }
}

void Texture::loadPPMFile(const std::string& fileName) {
    std::ifstream file;
    int reason = 0;
    const FileKind kind = openRegularFile(file, fileName, std::ios::binary, &reason);
    if (kind != FileKind::Regular) {
        reportUnloadable(fileName, kind, reason);
        return;
    }
    std::cout << "Loading image: " << fileName;
    if (loadPPM(file)) {
        std::cout << "done" << std::endl;
    } else {
        reportUnloadable(fileName, kind);
    }
}

void Texture::loadBMPFile(const std::string& fileName) {
    releaseImage();
    pixmap = std::make_unique<RGBpixmap>();
    // The picture is read at its own size and scaled to the rounded sides only as it is uploaded,
    // so no grown copy of it is ever held.
    if (!pixmap->readBMPPicture(fileName, true)) {
        std::cerr << "File " << fileName << " cannot be read or illegal format" << std::endl;
        exitAfterFatalError();
    }
    size = Size3d(RGBpixmap::round2Power2(static_cast<unsigned long>(pixmap->pictureColumns)),
                  RGBpixmap::round2Power2(static_cast<unsigned long>(pixmap->pictureRows)), 3);
    pictureSize = Size3d(pixmap->pictureColumns, pixmap->pictureRows, 3);
    data = pixmap->handOverPixels();
}

bool Texture::loadPPM(std::istream& in) {
    std::streambuf* source = in.rdbuf();
    if (source == nullptr) {
        return rejectPPM("PPM file ends inside its header");
    }
    // The header, checked whole before anything is written or allocated.
    PpmHeader header;
    std::string problem = readPpmHeader(*source, header, MAX_PPM_SIDE);
    if (!problem.empty()) {
        return rejectPPM(problem);
    }
    maxValue = header.maxValue;
    std::cout << " [Size:(" << header.width << "," << header.height << "); Max:" << maxValue << "]";

    // The samples, into a buffer that grows as they arrive, then into the image array.
    std::vector<unsigned char> samples;
    problem = readPpmSamples(*source, header, samples, std::cout);
    if (!problem.empty()) {
        return rejectPPM(problem);
    }
    acquireImgMemory(Size3d(header.width, header.height, 3));
    if (data == nullptr) {
        return rejectPPM("Cannot allocate storage for image array");
    }
    std::memcpy(data, samples.data(), samples.size());
    pictureSize = size;
    return true;
}

bool Texture::rejectPPM(const std::string& message) {
    // The progress line on standard output is ended first so the reason reads on its own line.
    std::cout << " failed" << std::endl;
    error(message, false);
    releaseImage();
    return false;
}

void Texture::freeAll() {
    switch (type) {
    case NO_IMAGE:
    case PPM:
    case BMP: break;
    default: error("Internal error: Invalid image type", false); break;
    }
    releaseImage();
    texId = 0;
}

int Texture::fitSide(int side, int maxSide) { return side <= maxSide ? side : std::max(1, maxSide); }

void Texture::releaseImage() {
    releasePixels(data);
    data = nullptr;
    pixmap.reset();
    size.clear();
    pictureSize.clear();
}

void Texture::acquireImgMemory(const Size3d& newSize) {
    releasePixels(data);
    data = nullptr;
    size.clear();
    pictureSize.clear();
    std::size_t bytes = 0;
    const bool valid = newSize.width >= 0 && newSize.height >= 0 && newSize.depth >= 0 &&
                       !__builtin_mul_overflow(static_cast<std::size_t>(newSize.width),
                                               static_cast<std::size_t>(newSize.height), &bytes) &&
                       !__builtin_mul_overflow(bytes, static_cast<std::size_t>(newSize.depth), &bytes);
    if (!valid) {
        error("Cannot allocate storage for image array", false);
        return;
    }
    if (bytes != 0) {
        data = allocatePixels(bytes);
        if (data == nullptr) {
            error("Cannot allocate storage for image array", false);
            return;
        }
    }
    size = newSize;
    pictureSize = newSize;
}
