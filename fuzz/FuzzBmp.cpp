// Fuzzes the BMP reader: the input becomes a file in memory, read with power-of-two rounding
// (and the header report) and without. An accepted image must own every byte its size claims, the
// rounded read must hold the plain one in its first rows and columns with black around it, and
// writing the image and reading it back must give it unchanged; the picture scaled to the rounded
// size, as the upload does, must keep its corners.

#include "FuzzSupport.h"

#include "image/PixelArray.h"
#include "image/RGBpixmap.h"

#include <cstdint>
#include <cstring>

namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

size_t byteCount(const RGBpixmap& pix) {
    return static_cast<size_t>(pix.rows) * static_cast<size_t>(pix.columns) * 3;
}

// Reads every byte, so that an array smaller than rows * columns * 3 is reported.
void touchPixels(const RGBpixmap& pix) {
    fuzzsupport::require(pix.rows >= 0 && pix.columns >= 0, "negative size accepted");
    const size_t n = byteCount(pix);
    fuzzsupport::require(n == 0 || pix.pixels != nullptr, "no pixel array for a non-empty image");
    volatile unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum = sum + pix.pixels[i];
    }
}

const unsigned char* pixelAt(const RGBpixmap& pix, int r, int c) {
    return pix.pixels +
           3 * (static_cast<size_t>(pix.columns) * static_cast<size_t>(r) + static_cast<size_t>(c));
}

void checkRoundedHoldsPlain(const RGBpixmap& rounded, const RGBpixmap& plain) {
    fuzzsupport::require(plain.rows == 0 || isPowerOfTwo(rounded.rows), "rounded rows not a power of two");
    fuzzsupport::require(plain.columns == 0 || isPowerOfTwo(rounded.columns),
                         "rounded columns not a power of two");
    fuzzsupport::require(rounded.rows >= plain.rows && rounded.columns >= plain.columns,
                         "rounding made the image smaller");
    for (int r = 0; r < rounded.rows; ++r) {
        for (int c = 0; c < rounded.columns; ++c) {
            const unsigned char* got = pixelAt(rounded, r, c);
            if (r < plain.rows && c < plain.columns) {
                fuzzsupport::require(std::memcmp(got, pixelAt(plain, r, c), 3) == 0,
                                     "rounded image differs from the plain one");
            } else {
                fuzzsupport::require(got[0] == 0 && got[1] == 0 && got[2] == 0, "rounding margin not black");
            }
        }
    }
}

void checkScaledPicture(const RGBpixmap& rounded) {
    fuzzsupport::require(rounded.pictureRows >= 1 && rounded.pictureRows <= rounded.rows &&
                             rounded.pictureColumns >= 1 && rounded.pictureColumns <= rounded.columns,
                         "the picture does not lie within the rounded array");
    const std::vector<unsigned char> scaled =
        scalePicture(rounded.pixels, rounded.columns, rounded.pictureColumns, rounded.pictureRows,
                     rounded.columns, rounded.rows);
    fuzzsupport::require(scaled.size() == byteCount(rounded), "the scaled picture has another size");
    const size_t last = scaled.size() - 3;
    fuzzsupport::require(
        std::memcmp(scaled.data(), pixelAt(rounded, 0, 0), 3) == 0 &&
            std::memcmp(scaled.data() + last,
                        pixelAt(rounded, rounded.pictureRows - 1, rounded.pictureColumns - 1), 3) == 0,
        "scaling moved the picture's corners");
}

void checkRoundTrip(RGBpixmap& pix, fuzzsupport::MemoryFile& scratch) {
    fuzzsupport::require(pix.writeBMPFile(scratch.path()), "writing an accepted image failed");
    RGBpixmap back;
    fuzzsupport::require(back.readBMPFile(scratch.path(), false, false), "a written image was refused");
    fuzzsupport::require(back.rows == pix.rows && back.columns == pix.columns, "round trip changed the size");
    fuzzsupport::require(byteCount(pix) == 0 || std::memcmp(back.pixels, pix.pixels, byteCount(pix)) == 0,
                         "round trip changed the pixels");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::MemoryFile input;
    static fuzzsupport::MemoryFile scratch;
    input.write(data, size);

    RGBpixmap rounded;
    const bool roundedOk = rounded.readBMPFile(input.path(), true, true);
    RGBpixmap plain;
    const bool plainOk = plain.readBMPFile(input.path(), false, false);
    if (roundedOk) {
        touchPixels(rounded);
        checkScaledPicture(rounded);
    }
    if (plainOk) {
        touchPixels(plain);
        checkRoundTrip(plain, scratch);
    }
    if (roundedOk && plainOk) {
        checkRoundedHoldsPlain(rounded, plain);
    }

    // A pixmap can be read again: the second read replaces the first image.
    if (roundedOk) {
        const bool again = rounded.readBMPFile(input.path(), false, false);
        fuzzsupport::require(again == plainOk, "a second read decided differently");
        if (again) {
            touchPixels(rounded);
        }
    }
    return 0;
}
