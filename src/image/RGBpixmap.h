#pragma once
// An RGB image in memory (rows bottom first, 3 bytes a pixel) with a 24-bit BMP reader and writer.

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

/// Writes rows x columns pixels (3 bytes each: red, green, blue; rows packed tight, the bottom row
/// first) to out as a 24-bit BMP file with a 40-byte header. The caller owns the pixels and the
/// stream. False, with nothing said, when there are no pixels or the stream fails.
bool writeBMP(std::ostream& out, const unsigned char* pixels, int rows, int columns);

class RGBpixmap {
public:
    /// Largest width or height the reader accepts, in pixels.
    static constexpr unsigned long MAX_SIDE = 16384;

    /// rows * columns * 3 bytes, row 0 first, each pixel red, green, blue; null when empty.
    /// Owned by the pixmap: allocated with allocatePixels and released with releasePixels
    /// (image/PixelArray.h), unless handOverPixels gives it away.
    unsigned char* pixels = nullptr;
    int rows = 0;
    int columns = 0;
    /// Rows and columns of the picture read from the file; below rows and columns only when
    /// rounding grew the array (the picture then fills the first rows and columns).
    int pictureRows = 0;
    int pictureColumns = 0;
    /// The file being read; null before the first read.
    std::unique_ptr<std::ifstream> inStream;
    /// The file being written; null before the first write.
    std::unique_ptr<std::ofstream> outStream;

    RGBpixmap() = default;
    ~RGBpixmap();
    RGBpixmap(const RGBpixmap&) = delete;
    RGBpixmap& operator=(const RGBpixmap&) = delete;

    /// Reads a 24-bit uncompressed BMP file (a 12-byte OS/2 header or a Windows header of 40 bytes
    /// or more, rows from the offset the file gives, bottom first or top first); with roundSize
    /// both sides grow to powers of two (the picture in the first rows and columns, the rest
    /// black); with verbose a header report is written. Only a regular file (or a link to one) is
    /// opened. Returns false, with a message on standard error, for a file it cannot open or accept.
    bool readBMPFile(const std::string& fileName, bool roundSize, bool verbose);
    /// Reads the file as readBMPFile does without rounding, so the array holds the picture alone,
    /// rows and columns its own sides; with verbose the header report names the powers of two a
    /// texture rounds it to, as a rounding read reports them. For a texture that scales the picture
    /// to those sides itself, with no grown copy of it.
    bool readBMPPicture(const std::string& fileName, bool verbose);
    /// Writes the pixmap as a 24-bit BMP file; false if the file cannot be opened.
    bool writeBMPFile(const std::string& fileName);

    /// The smallest power of two not below n (1 for 1, 0 for 0).
    static int round2Power2(unsigned long n);

    /// Four little-endian bytes from inStream.
    unsigned long getLong();
    /// Two little-endian bytes from inStream.
    unsigned short getShort();
    /// Four little-endian bytes to outStream.
    void putLong(unsigned long value) const;
    /// Two little-endian bytes to outStream.
    void putShort(unsigned short value) const;

    /// "Warning: " or "Error: " and the message on standard error; a fatal report also closes
    /// the streams. Never ends the process.
    void RGBerror(const std::string& message, bool fatal) const;
    /// Releases the pixels, sets rows and columns to 0 and closes the input stream.
    void freeIt();
    /// Gives the pixel array to the caller, who then owns it and releases it with releasePixels;
    /// the pixmap is left empty (no pixels, every size 0).
    unsigned char* handOverPixels();

private:
    /// The fields of a BMP file's headers that the reader uses.
    struct Header;
    /// How a read sizes the array: the picture's own sides, grown to powers of two, or the
    /// picture's sides with the powers of two only reported.
    enum class Rounding { NONE, GROW, REPORT };
    /// The read of readBMPFile and readBMPPicture.
    bool readBMP(const std::string& fileName, Rounding rounding, bool verbose);
    /// Opens the file and checks its magic; false, said why, when either fails.
    bool openForReading(const std::string& fileName, bool verbose);
    /// Reads the file header and the information header that follows it.
    void readHeader(Header& header);
    /// Reads the fields of a 12-byte OS/2 or a Windows information header.
    void readInfoHeader(Header& header);
    /// Says why the reader cannot take the file, or "" when it can.
    static std::string checkHeader(const Header& header);
    /// Writes the header report of a file being read.
    void reportHeader(const std::string& fileName, const Header& header, Rounding rounding) const;
    /// Reads the pixel rows, from the header's offset, into the freshly allocated array.
    bool readPixelRows(const Header& header);
    /// Reports a rejected file as fatal and leaves the pixmap empty.
    bool reject(const std::string& message);
};
