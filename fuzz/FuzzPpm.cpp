// Fuzzes the plain PPM reader on an in-memory stream, and through the texture's file loader on
// the same bytes as a file. An accepted image must be 3 bytes deep and own every byte its size
// claims; a refused one must leave the texture without an image; both ways must agree.

#include "FuzzSupport.h"

#include "image/Texture.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

size_t byteCount(const Texture& texture) {
    return static_cast<size_t>(texture.size.width) * static_cast<size_t>(texture.size.height) * 3;
}

// Reads every byte of an accepted image, so that an array smaller than its size is reported.
void checkLoaded(const Texture& texture) {
    const Size3d& s = texture.size;
    fuzzsupport::require(s.depth == 3, "depth is not 3");
    fuzzsupport::require(s.width >= 0 && s.height >= 0, "negative size accepted");
    const size_t n = byteCount(texture);
    fuzzsupport::require(n == 0 || texture.data != nullptr, "no data for a non-empty image");
    volatile unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum = sum + texture.data[i];
    }
}

void checkRefused(const Texture& texture) {
    fuzzsupport::require(texture.data == nullptr, "a refused file left pixel data");
    fuzzsupport::require(texture.size.width == 0 && texture.size.height == 0, "a refused file left a size");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Texture fromStream(PPM);
    const bool ok = fromStream.loadPPM(in);
    if (ok) {
        checkLoaded(fromStream);
    } else {
        checkRefused(fromStream);
    }

    static fuzzsupport::MemoryFile file;
    file.write(data, size);
    Texture fromFile(PPM);
    fromFile.loadImage(file.path());
    if (ok) {
        fuzzsupport::require(fromFile.size.width == fromStream.size.width &&
                                 fromFile.size.height == fromStream.size.height,
                             "the file loader read another size");
        fuzzsupport::require(byteCount(fromFile) == 0 ||
                                 std::memcmp(fromFile.data, fromStream.data, byteCount(fromFile)) == 0,
                             "the file loader read other samples");
    } else {
        checkRefused(fromFile);
    }
    return 0;
}
