// Packs PNG pictures into one Windows icon file (.ico), each stored as the PNG it is, as
// Windows (from Vista on) reads them: the program's icon at every size, drawn from its SVG.
// Usage: ico_file OUT.ico PICTURE.png ...   (each square, 1 to 256 pixels a side)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A PNG file starts with its 8-byte signature, then the IHDR chunk: length, type, width, height.
constexpr std::size_t PNG_WIDTH_AT = 16;
constexpr std::size_t PNG_HEIGHT_AT = 20;
const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
constexpr std::uint32_t LARGEST_SIDE = 256;

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

void put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ico_file OUT.ico PICTURE.png ...\n");
        return 2;
    }
    std::vector<std::string> pictures;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool png = bytes.size() > PNG_HEIGHT_AT + 4 && bytes.compare(0, 8, PNG_SIGNATURE) == 0;
        const std::uint32_t side = png ? bigEndian32(bytes, PNG_WIDTH_AT) : 0;
        if (!png || side == 0 || side > LARGEST_SIDE || bigEndian32(bytes, PNG_HEIGHT_AT) != side) {
            std::fprintf(stderr, "ico_file: %s is no square PNG picture of 1 to 256 pixels a side\n",
                         argv[i]);
            return 1;
        }
        pictures.push_back(bytes);
    }
    // The header (reserved, type 1 for an icon, count), one 16-byte entry a picture, then the
    // pictures; a side of 256 is written as 0.
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(pictures.size()));
    std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (const std::string& picture : pictures) {
        const std::uint32_t side = bigEndian32(picture, PNG_WIDTH_AT);
        out.push_back(static_cast<char>(side == LARGEST_SIDE ? 0 : side));
        out.push_back(static_cast<char>(side == LARGEST_SIDE ? 0 : side));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits a pixel
        put32(out, static_cast<std::uint32_t>(picture.size()));
        put32(out, at);
        at += static_cast<std::uint32_t>(picture.size());
    }
    for (const std::string& picture : pictures) {
        out += picture;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "ico_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
