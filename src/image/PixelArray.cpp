#include "image/PixelArray.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
/// Weights of the bilinear blend are in 1/256ths, so that the product of two fits 16 bits.
constexpr int WEIGHT_ONE = 256;

/// Where one output pixel along a side takes its two source pixels, and the weight of the second.
struct Tap {
    int first;
    int second;
    int weight;
};

/// The taps of each output pixel along a side of inLength pixels stretched to outLength: the
/// centre of output pixel i falls on source position (i + 1/2) * in / out - 1/2, in 1/256ths.
std::vector<Tap> tapsFor(int inLength, int outLength) {
    std::vector<Tap> taps(static_cast<std::size_t>(outLength));
    const std::int64_t last = static_cast<std::int64_t>(inLength - 1) * WEIGHT_ONE;
    for (int i = 0; i < outLength; ++i) {
        const std::int64_t centre = ((2 * static_cast<std::int64_t>(i) + 1) * inLength * WEIGHT_ONE) /
                                        (2 * static_cast<std::int64_t>(outLength)) -
                                    WEIGHT_ONE / 2;
        const std::int64_t at = std::clamp<std::int64_t>(centre, 0, last);
        const int first = static_cast<int>(at / WEIGHT_ONE);
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, inLength - 1),
                                             static_cast<int>(at % WEIGHT_ONE)};
    }
    return taps;
}
} // namespace

unsigned char* allocatePixels(std::size_t bytes) {
    return bytes == 0 ? nullptr : static_cast<unsigned char*>(std::calloc(bytes, 1));
}

void releasePixels(unsigned char* pixels) { std::free(pixels); }

std::vector<unsigned char> scalePicture(const unsigned char* pixels, int rowPixels, int width, int height,
                                        int outWidth, int outHeight) {
    std::vector<unsigned char> out(3 * static_cast<std::size_t>(outWidth) *
                                   static_cast<std::size_t>(outHeight));
    scalePictureRows(pixels, rowPixels, width, height, outWidth, outHeight, 0, outHeight, out.data());
    return out;
}

void scalePictureRows(const unsigned char* pixels, int rowPixels, int width, int height, int outWidth,
                      int outHeight, int firstRow, int rowCount, unsigned char* out) {
    const std::vector<Tap> across = tapsFor(width, outWidth);
    const std::vector<Tap> down = tapsFor(height, outHeight);
    const std::size_t stride = 3 * static_cast<std::size_t>(rowPixels);
    unsigned char* target = out;
    for (int r = firstRow; r < firstRow + rowCount; ++r) {
        const Tap& row = down[static_cast<std::size_t>(r)];
        const unsigned char* lower = pixels + stride * static_cast<std::size_t>(row.first);
        const unsigned char* upper = pixels + stride * static_cast<std::size_t>(row.second);
        for (const Tap& column : across) {
            const std::size_t a = 3 * static_cast<std::size_t>(column.first);
            const std::size_t b = 3 * static_cast<std::size_t>(column.second);
            const int wa = (WEIGHT_ONE - column.weight) * (WEIGHT_ONE - row.weight);
            const int wb = column.weight * (WEIGHT_ONE - row.weight);
            const int wc = (WEIGHT_ONE - column.weight) * row.weight;
            const int wd = column.weight * row.weight;
            for (std::size_t k = 0; k < 3; ++k) {
                const int sum = lower[a + k] * wa + lower[b + k] * wb + upper[a + k] * wc + upper[b + k] * wd;
                *target++ = static_cast<unsigned char>((sum + WEIGHT_ONE * WEIGHT_ONE / 2) /
                                                       (WEIGHT_ONE * WEIGHT_ONE));
            }
        }
    }
}
