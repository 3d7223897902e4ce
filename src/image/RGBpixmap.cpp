#include "image/RGBpixmap.h"

#include "base/Files.h"
#include "image/PixelArray.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace {
/// Size of the file header, in bytes.
constexpr unsigned long FILE_HEADER_BYTES = 14;
/// Size of the file header and the information header that is written, together, in bytes.
constexpr unsigned long HEADER_BYTES = 54;
/// Size of the information header that is written, in bytes; every Windows header starts with
/// its fields.
constexpr unsigned long INFO_HEADER_BYTES = 40;
/// Size of the old OS/2 information header, in bytes.
constexpr unsigned long OS2_INFO_HEADER_BYTES = 12;
/// Size of the OS/2 2.x information header, whose compression numbers 3 and 4 differ, in bytes.
constexpr unsigned long OS2_V2_INFO_HEADER_BYTES = 64;
const char* const MISSING_ROWS = "File is shorter than its header announces: pixel rows are missing";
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

/// The compression of a BMP file in words, for the message that refuses it.
std::string compressionName(unsigned long compression, unsigned long infoSize) {
    static const char* const WINDOWS[] = {"none", "RLE8", "RLE4",          "BITFIELDS",
                                          "JPEG", "PNG",  "ALPHABITFIELDS"};
    const std::string number = "type " + std::to_string(compression);
    if (infoSize == OS2_V2_INFO_HEADER_BYTES && (compression == 3 || compression == 4)) {
        return std::string(compression == 3 ? "Huffman 1D" : "RLE24") + " (" + number + ")";
    }
    if (compression < sizeof WINDOWS / sizeof WINDOWS[0]) {
        return std::string(WINDOWS[compression]) + " (" + number + ")";
    }
    return number;
}

/// The low bytes of value, least significant first.
void putLittleEndian(std::ostream& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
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
    if (outStream) {
        putLittleEndian(*outStream, value, 4);
    }
}

void RGBpixmap::putShort(unsigned short value) const {
    if (outStream) {
        putLittleEndian(*outStream, value, 2);
    }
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
    releasePixels(pixels);
    pixels = nullptr;
    rows = 0;
    columns = 0;
    pictureRows = 0;
    pictureColumns = 0;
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

unsigned char* RGBpixmap::handOverPixels() {
    unsigned char* handed = pixels;
    pixels = nullptr;
    freeIt();
    return handed;
}

struct RGBpixmap::Header {
    unsigned long fileSize = 0;
    /// Where the file says its pixel rows start, in bytes from its first byte.
    unsigned long offset = 0;
    unsigned long infoSize = 0;
    unsigned long width = 0;
    /// The number of rows, whichever way round they are stored.
    unsigned long height = 0;
    /// The rows are stored top row first (a negative height in the file).
    bool topDown = false;
    unsigned short bitsPerPixel = 0;
    unsigned long compression = 0;
    /// Whether the file was long enough for the information header size, for the fields up to
    /// the bits per pixel, and for every field read.
    bool infoSizeRead = false;
    bool bitsRead = false;
    bool complete = false;

    /// The size of both headers together, in bytes.
    unsigned long headerBytes() const { return FILE_HEADER_BYTES + infoSize; }
    /// Where the rows are read from: the file's offset, or the end of the headers when the offset
    /// points inside them (a file that leaves the field 0 keeps its rows right after its headers).
    unsigned long rowsStart() const { return std::max(offset, headerBytes()); }
};

bool RGBpixmap::readBMPFile(const std::string& fileName, bool roundSize, bool verbose) {
    return readBMP(fileName, roundSize ? Rounding::GROW : Rounding::NONE, verbose);
}

bool RGBpixmap::readBMPPicture(const std::string& fileName, bool verbose) {
    return readBMP(fileName, Rounding::REPORT, verbose);
}

bool RGBpixmap::readBMP(const std::string& fileName, Rounding rounding, bool verbose) {
    if (!openForReading(fileName, verbose)) {
        return false;
    }
    Header header;
    readHeader(header);
    const std::string problem = checkHeader(header);
    if (!problem.empty()) {
        return reject(problem);
    }

    pictureColumns = static_cast<int>(header.width);
    pictureRows = static_cast<int>(header.height);
    columns = rounding == Rounding::GROW ? round2Power2(header.width) : pictureColumns;
    rows = rounding == Rounding::GROW ? round2Power2(header.height) : pictureRows;
    if (verbose) {
        reportHeader(fileName, header, rounding);
    }

    // A file too short for its rows is refused before the array is allocated, so that a forged
    // header in a small file cannot claim hundreds of megabytes. The last row may lack its padding.
    const std::streamoff available = bytesLeft(*inStream);
    const std::streamoff skipped =
        static_cast<std::streamoff>(header.rowsStart()) - static_cast<std::streamoff>(inStream->tellg());
    const std::streamoff needed =
        static_cast<std::streamoff>(rowBytesFor(header.width) * (header.height - 1) + 3 * header.width);
    if (available >= 0 && available - skipped < needed) {
        return reject(MISSING_ROWS);
    }
    releasePixels(pixels);
    pixels = allocatePixels(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * 3);
    if (pixels == nullptr) {
        return reject("Cannot allocate storage for image array");
    }
    inStream->ignore(skipped);
    if (!readPixelRows(header)) {
        return reject(MISSING_ROWS);
    }
    inStream->close();
    return true;
}

bool RGBpixmap::openForReading(const std::string& fileName, bool verbose) {
    inStream = std::make_unique<std::ifstream>();
    int reason = 0;
    const FileKind kind = openRegularFile(*inStream, fileName, std::ios::binary, &reason);
    if (kind != FileKind::Regular) {
        std::cerr << "File: " << fileName << std::endl;
        return reject("Cannot open file" + openFailureDetail(kind, reason));
    }
    if (verbose) {
        std::cerr << "Opening bmp file " << fileName << std::endl;
    }
    if (getShort() != BMP_MAGIC) {
        return reject("Illegal magic number.  May not be a .bmp file");
    }
    return true;
}

void RGBpixmap::readHeader(Header& header) {
    header.fileSize = getLong();
    getShort(); // reserved
    getShort(); // reserved
    header.offset = getLong();
    header.infoSize = getLong();
    header.infoSizeRead = static_cast<bool>(*inStream);
    if (header.infoSize == OS2_INFO_HEADER_BYTES || header.infoSize >= INFO_HEADER_BYTES) {
        readInfoHeader(header);
    }
    header.complete = static_cast<bool>(*inStream);
}

void RGBpixmap::readInfoHeader(Header& header) {
    unsigned long height = 0;
    if (header.infoSize == OS2_INFO_HEADER_BYTES) {
        // The old OS/2 header: sides of 16 bits, no compression field, rows always bottom first.
        header.width = getShort();
        height = getShort();
        getShort(); // colour planes
        header.bitsPerPixel = getShort();
        header.bitsRead = static_cast<bool>(*inStream);
    } else {
        header.width = getLong();
        height = getLong();
        getShort(); // colour planes
        header.bitsPerPixel = getShort();
        header.bitsRead = static_cast<bool>(*inStream);
        header.compression = getLong();
        // The image size, the two resolutions and the two colour counts do not change how the
        // rows are read; a palette or a colour profile lies before the offset of the rows.
        for (int field = 0; field < 5; ++field) {
            getLong();
        }
    }
    // A negative height (as a signed 32-bit number) marks a file stored top row first.
    header.topDown = height > static_cast<unsigned long>(INT_MAX);
    header.height = header.topDown ? (UINT32_MAX - height + 1) : height;
}

std::string RGBpixmap::checkHeader(const Header& header) {
    const std::string cut = "File ends inside its " +
                            std::to_string(header.infoSizeRead ? header.headerBytes() : HEADER_BYTES) +
                            "-byte header";
    if (!header.infoSizeRead) {
        return cut;
    }
    if (header.infoSize != OS2_INFO_HEADER_BYTES && header.infoSize < INFO_HEADER_BYTES) {
        return "BMP information header of " + std::to_string(header.infoSize) +
               " bytes is not supported (only 12 bytes, or 40 bytes and more)";
    }
    if (!header.bitsRead) {
        return cut;
    }
    if (header.bitsPerPixel != BITS_PER_PIXEL) {
        return "We only support uncompressed 24-bit/pixel images";
    }
    if (!header.complete) {
        return cut;
    }
    if (header.compression != 0) {
        return "Compressed BMP files are not supported: this file's compression is " +
               compressionName(header.compression, header.infoSize);
    }
    // The sizes come from outside: refuse what would not fit the array or an OpenGL texture
    // before any of them is used.
    if (header.width == 0 || header.height == 0) {
        return "Image width or height is zero";
    }
    // A Windows header's width is a signed 32-bit number, and only the height's sign has a meaning.
    if (header.width > static_cast<unsigned long>(INT_MAX)) {
        return "Image width is negative: " +
               std::to_string(static_cast<long long>(header.width) - (1LL << 32));
    }
    if (header.width > MAX_SIDE || header.height > MAX_SIDE) {
        return "Image width or height is above 16384 pixels";
    }
    return "";
}

void RGBpixmap::reportHeader(const std::string& fileName, const Header& header, Rounding rounding) const {
    std::cerr << "BMP file information: " << std::endl;
    std::cerr << "  file-name: " << fileName << std::endl;
    std::cerr << "  file-size: " << header.fileSize << std::endl;
    std::cerr << "  columns: " << header.width << std::endl;
    std::cerr << "  rows: " << header.height << std::endl;
    std::cerr << "  bits/pixel: " << header.bitsPerPixel << std::endl;
    if (rounding != Rounding::NONE) {
        std::cerr << "  Rounding size to " << round2Power2(header.height) << " x "
                  << round2Power2(header.width) << std::endl;
    }
}

bool RGBpixmap::readPixelRows(const Header& header) {
    const std::size_t pixelBytes = 3 * header.width;
    const std::size_t rowBytes = rowBytesFor(header.width);
    const std::size_t stride = 3 * static_cast<std::size_t>(columns);
    // Whole rows are read a block at a time into a buffer small enough to stay in the cache, then
    // turned from blue, green, red into red, green, blue on their way into the array.
    const std::size_t blockRows = std::max<std::size_t>(1, READ_BLOCK_BYTES / rowBytes);
    std::vector<unsigned char> block(blockRows * rowBytes);
    for (unsigned long first = 0; first < header.height; first += blockRows) {
        const std::size_t count = std::min<std::size_t>(blockRows, header.height - first);
        inStream->read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(count * rowBytes));
        // The padding of the file's very last row may be missing; its pixels may not.
        if (static_cast<std::size_t>(inStream->gcount()) < (count - 1) * rowBytes + pixelBytes) {
            return false;
        }
        for (std::size_t r = 0; r < count; ++r) {
            // Row 0 of the pixmap is the bottom row of the picture, whichever way the file runs.
            const std::size_t row = header.topDown ? header.height - 1 - (first + r) : first + r;
            const unsigned char* source = block.data() + r * rowBytes;
            unsigned char* target = pixels + stride * row;
            for (std::size_t i = 0; i < pixelBytes; i += 3) {
                target[i] = source[i + 2];
                target[i + 1] = source[i + 1];
                target[i + 2] = source[i];
            }
        }
    }
    return true;
}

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
    outStream = std::make_unique<std::ofstream>();
    openOutputFile(*outStream, fileName, std::ios::out | std::ios::binary | std::ios::trunc);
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
