#include "image/RGBpixmap.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {
/// Size of the file header and the information header together, in bytes; the pixel rows are
/// always taken from this offset.
constexpr std::size_t HEADER_BYTES = 54;
/// Size of the information header that is written, in bytes.
constexpr unsigned long INFO_HEADER_BYTES = 40;
/// "BM" read as a little-endian 16-bit number.
constexpr unsigned short BMP_MAGIC = 0x4D42;
constexpr unsigned short BITS_PER_PIXEL = 24;
/// Pixel rows are read in blocks of about this many bytes.
constexpr std::size_t READ_BLOCK_BYTES = 64 * 1024;
/// Resolution written into both resolution fields, in pixels per metre.
constexpr unsigned long PIXELS_PER_METRE = 2925;

// The largest accepted side is a power of two, so rounding never takes a side past it; every byte
// count of an accepted image then fits an int, and so do rows and columns.
static_assert(RGBpixmap::MAX_SIDE * RGBpixmap::MAX_SIDE * 3 <= static_cast<unsigned long>(INT_MAX),
              "the largest image must fit an int byte count");

/// Bytes of one stored pixel row: 3 per pixel, padded with zeros to a multiple of 4.
std::size_t rowBytesFor(std::size_t width) { return (3 * width + 3) / 4 * 4; }

/// Bytes from the stream's position to its end, or -1 when the stream cannot tell (a pipe).
std::streamoff bytesLeft(std::istream& in) {
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1)) {
        in.clear();
        return -1;
    }
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.clear();
    in.seekg(here);
    if (end == std::streampos(-1)) {
        return -1;
    }
    return end - here;
}

/// The next byte of the stream, 0 past its end (the stream then reports the failure).
unsigned long nextByte(std::istream* in) {
    if (in == nullptr) {
        return 0;
    }
    const int c = in->get();
    return c == std::char_traits<char>::eof() ? 0 : static_cast<unsigned char>(c);
}

void putByte(std::ostream* out, unsigned long value) {
    if (out != nullptr) {
        out->put(static_cast<char>(value & 0xFF));
    }
}
} // namespace

RGBpixmap::~RGBpixmap() { freeIt(); }

int RGBpixmap::round2Power2(unsigned long n) {
    if (n == 1) {
        return 1;
    }
    // The power is kept in 32 bits so that the doubling for n = 0 wraps to 0 instead of
    // overflowing.
    std::uint32_t p = 1;
    unsigned long m = n - 1;
    do {
        p *= 2;
        m /= 2;
    } while (m != 0);
    return static_cast<int>(p);
}

unsigned long RGBpixmap::getLong() {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= nextByte(inStream.get()) << (8 * i);
    }
    return value;
}

unsigned short RGBpixmap::getShort() {
    const unsigned long low = nextByte(inStream.get());
    const unsigned long high = nextByte(inStream.get());
    return static_cast<unsigned short>(low | (high << 8));
}

void RGBpixmap::putLong(unsigned long value) const {
    for (int i = 0; i < 4; ++i) {
        putByte(outStream.get(), value >> (8 * i));
    }
}

void RGBpixmap::putShort(unsigned short value) const {
    putByte(outStream.get(), value);
    putByte(outStream.get(), static_cast<unsigned long>(value) >> 8);
}

void RGBpixmap::RGBerror(const std::string& message, bool fatal) const {
    if (!fatal) {
        std::cerr << "Warning: " << message << std::endl;
        return;
    }
    std::cerr << "Error: " << message << std::endl;
    if (inStream && inStream->is_open()) {
        inStream->close();
    }
    if (outStream && outStream->is_open()) {
        outStream->close();
    }
}

void RGBpixmap::freeIt() {
    std::free(pixels);
    pixels = nullptr;
    rows = 0;
    columns = 0;
    if (inStream) {
        inStream->close();
        inStream.reset();
    }
}

bool RGBpixmap::reject(const std::string& message) {
    RGBerror(message, true);
    freeIt();
    return false;
}

bool RGBpixmap::readBMPFile(const std::string& fileName, bool roundSize, bool verbose) {
    inStream = std::make_unique<std::ifstream>(fileName, std::ios::in | std::ios::binary);
    if (!inStream->is_open()) {
        std::cerr << "File: " << fileName << std::endl;
        RGBerror("Cannot open file", true);
        return false;
    }
    if (verbose) {
        std::cerr << "Opening bmp file " << fileName << std::endl;
    }

    if (getShort() != BMP_MAGIC) {
        RGBerror("Illegal magic number.  May not be a .bmp file", true);
        return false;
    }
    const unsigned long fileSize = getLong();
    getShort(); // reserved
    getShort(); // reserved
    getLong();  // offset of the pixel rows, which always start right after the two headers
    getLong();  // information header size, taken to be 40
    const unsigned long width = getLong();
    const unsigned long height = getLong();
    getShort(); // colour planes
    const unsigned short bitsPerPixel = getShort();
    if (!*inStream) {
        RGBerror("File ends inside its 54-byte header", true);
        return false;
    }
    if (bitsPerPixel != BITS_PER_PIXEL) {
        RGBerror("We only support uncompressed 24-bit/pixel images", true);
        return false;
    }
    // Compression, image size, the two resolutions and the two colour counts do not change how
    // the rows are read.
    for (int field = 0; field < 6; ++field) {
        getLong();
    }
    if (!*inStream) {
        RGBerror("File ends inside its 54-byte header", true);
        return false;
    }

    // The sizes come from outside: refuse what would not fit the array or an OpenGL texture
    // before any of them is used. A top-down file stores its height as a negative number.
    if (width == 0 || height == 0) {
        RGBerror("Image width or height is zero", true);
        return false;
    }
    if (height > INT_MAX) {
        RGBerror("Negative height (a top-down BMP file) is not supported", true);
        return false;
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        RGBerror("Image width or height is above 16384 pixels", true);
        return false;
    }

    if (roundSize) {
        rows = round2Power2(height);
        columns = round2Power2(width);
    } else {
        rows = static_cast<int>(height);
        columns = static_cast<int>(width);
    }

    if (verbose) {
        std::cerr << "BMP file information: " << std::endl;
        std::cerr << "  file-name: " << fileName << std::endl;
        std::cerr << "  file-size: " << fileSize << std::endl;
        std::cerr << "  columns: " << width << std::endl;
        std::cerr << "  rows: " << height << std::endl;
        std::cerr << "  bits/pixel: " << bitsPerPixel << std::endl;
        if (roundSize) {
            std::cerr << "  Rounding size to " << rows << " x " << columns << std::endl;
        }
    }

    // A file too short for its rows is refused before the array is allocated, so that a forged
    // header in a small file cannot claim hundreds of megabytes. The last row may lack its padding.
    const std::streamoff available = bytesLeft(*inStream);
    const std::streamoff needed = static_cast<std::streamoff>(rowBytesFor(width) * (height - 1) + 3 * width);
    if (available >= 0 && available < needed) {
        return reject("File is shorter than its header announces: pixel rows are missing");
    }

    std::free(pixels);
    pixels = static_cast<unsigned char*>(
        std::calloc(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * 3, 1));
    if (pixels == nullptr) {
        return reject("Cannot allocate storage for image array");
    }
    if (!readPixelRows(width, height)) {
        return reject("File is shorter than its header announces: pixel rows are missing");
    }
    inStream->close();
    return true;
}

bool RGBpixmap::readPixelRows(unsigned long width, unsigned long height) {
    const std::size_t pixelBytes = 3 * width;
    const std::size_t rowBytes = rowBytesFor(width);
    const std::size_t stride = 3 * static_cast<std::size_t>(columns);
    // Whole rows are read a block at a time into a buffer small enough to stay in the cache, then
    // turned from blue, green, red into red, green, blue on their way into the array.
    const std::size_t blockRows = std::max<std::size_t>(1, READ_BLOCK_BYTES / rowBytes);
    std::vector<unsigned char> block(blockRows * rowBytes);
    for (unsigned long first = 0; first < height; first += blockRows) {
        const std::size_t count = std::min<std::size_t>(blockRows, height - first);
        inStream->read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(count * rowBytes));
        // The padding of the file's very last row may be missing; its pixels may not.
        if (static_cast<std::size_t>(inStream->gcount()) < (count - 1) * rowBytes + pixelBytes) {
            return false;
        }
        for (std::size_t r = 0; r < count; ++r) {
            const unsigned char* source = block.data() + r * rowBytes;
            unsigned char* target = pixels + stride * (first + r);
            for (std::size_t i = 0; i < pixelBytes; i += 3) {
                target[i] = source[i + 2];
                target[i + 1] = source[i + 1];
                target[i + 2] = source[i];
            }
        }
    }
    return true;
}

namespace {
void putLittleEndian(std::ostream& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}
} // namespace

bool writeBMP(std::ostream& out, const unsigned char* pixels, int rows, int columns) {
    if (pixels == nullptr || rows <= 0 || columns <= 0) {
        return false;
    }
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(columns);
    const std::size_t rowBytes = rowBytesFor(static_cast<std::size_t>(columns));
    const unsigned long imageBytes = static_cast<unsigned long>(rowBytes * static_cast<std::size_t>(rows));

    putLittleEndian(out, BMP_MAGIC, 2);
    putLittleEndian(out, HEADER_BYTES + imageBytes, 4);
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, HEADER_BYTES, 4);
    putLittleEndian(out, INFO_HEADER_BYTES, 4);
    putLittleEndian(out, static_cast<unsigned long>(columns), 4);
    putLittleEndian(out, static_cast<unsigned long>(rows), 4);
    putLittleEndian(out, 1, 2); // colour planes
    putLittleEndian(out, BITS_PER_PIXEL, 2);
    putLittleEndian(out, 0, 4); // no compression
    putLittleEndian(out, imageBytes, 4);
    putLittleEndian(out, PIXELS_PER_METRE, 4);
    putLittleEndian(out, PIXELS_PER_METRE, 4);
    putLittleEndian(out, 0, 4); // colours used
    putLittleEndian(out, 0, 4); // important colours

    // Each row is turned to blue, green, red in a buffer whose padding stays zero, then written whole.
    std::vector<unsigned char> row(rowBytes, 0);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* source = pixels + pixelBytes * static_cast<std::size_t>(r);
        for (std::size_t i = 0; i < pixelBytes; i += 3) {
            row[i] = source[i + 2];
            row[i + 1] = source[i + 1];
            row[i + 2] = source[i];
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(rowBytes));
    }
    return static_cast<bool>(out);
}

bool RGBpixmap::writeBMPFile(const std::string& fileName) {
    if (pixels == nullptr || rows <= 0 || columns <= 0) {
        RGBerror("There is no image to write", true);
        return false;
    }
    outStream = std::make_unique<std::ofstream>(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!outStream->is_open()) {
        std::cerr << "File: " << fileName << std::endl;
        RGBerror("Cannot open file for writing", true);
        return false;
    }
    writeBMP(*outStream, pixels, rows, columns);
    outStream->close();
    // A full disk shows only here; the file is then incomplete and must not count as written.
    if (outStream->fail()) {
        RGBerror("Cannot write the whole file", true);
        return false;
    }
    return true;
}
