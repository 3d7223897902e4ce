// Fuzzes the plain PPM reader on an in-memory stream. An accepted image must be 3 bytes deep and
// own every byte its size claims; a refused one must leave the texture without an image.

#include "FuzzSupport.h"

#include "image/Texture.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Texture texture(PPM);
    if (texture.loadPPM(in)) {
        const Size3d& s = texture.size;
        fuzzsupport::require(s.depth == 3, "depth is not 3");
        fuzzsupport::require(s.width >= 0 && s.height >= 0, "negative size accepted");
        const size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3;
        fuzzsupport::require(n == 0 || texture.data != nullptr, "no data for a non-empty image");
        volatile unsigned sum = 0;
        for (size_t i = 0; i < n; ++i) {
            sum = sum + texture.data[i];
        }
    } else {
        fuzzsupport::require(texture.data == nullptr, "a refused file left pixel data");
        fuzzsupport::require(texture.size.width == 0 && texture.size.height == 0,
                             "a refused file left a size");
    }
    return 0;
}
