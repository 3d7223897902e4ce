#pragma once
// Helpers of the image tests: BMP bytes built field by field, captured output and ImageMagick runs.

#include "support/ScratchDir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace imagetest {

/// Pixel bytes, 3 a pixel (red, green, blue), rows one after another.
using Pixels = std::vector<std::uint8_t>;

/// A pattern of w x h pixels in which neighbouring pixels and channels all differ.
Pixels pattern(int w, int h);
/// The rows of an image in the opposite order (a BMP stores the bottom row first).
Pixels flipRows(const Pixels& pixels, int w, int h);

/// Header fields of a BMP file under test; the defaults give a valid 24-bit file.
struct BmpFields {
    std::string magic = "BM";
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
};

/// The 54 header bytes of the fields (file size and image size as the rows need).
std::string bmpHeader(const BmpFields& fields);
/// A whole BMP file: the header, then the pixel rows (row 0 first) as blue, green, red with zero
/// padding to 4 bytes.
std::string bmpFile(const BmpFields& fields, const Pixels& rows);

/// Scratch folders come from tests/support.
using testsupport::ScratchDir;

/// The whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

/// What a call wrote to standard output and standard error.
struct Output {
    std::string out;
    std::string err;
};
Output capture(const std::function<void()>& call);

/// Runs a shell command; true when it exits with status 0.
bool run(const std::string& command);
/// Runs a shell command and returns its standard output, bytes as they are.
std::string runOutput(const std::string& command);
/// A path quoted for the shell.
std::string quoted(const std::string& path);

} // namespace imagetest
