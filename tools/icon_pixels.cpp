// Writes the program's window icon as C++ source: reads square PNG pictures (the icon drawn at
// several sizes) and writes them, in the order given, as one array in the layout of the
// _NET_WM_ICON window property: for each picture its width, its height, then its pixels row by
// row from the top, each 0xAARRGGBB.
//
//   icon_pixels OUTPUT.cpp ICON.png...

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Reads a PNG picture as 8-bit ARGB bytes; false, with the reason on standard error, if it cannot.
bool readArgb(const char* path, std::vector<unsigned char>& argb, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        std::cerr << "Cannot read " << path << ": " << image.message << std::endl;
        return false;
    }
    image.format = PNG_FORMAT_ARGB;
    argb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) == 0) {
        std::cerr << "Cannot read " << path << ": " << image.message << std::endl;
        png_image_free(&image);
        return false;
    }
    width = image.width;
    height = image.height;
    return true;
}

// Appends one picture to the array's text: its size, then eight pixels a line.
void writePicture(std::ostream& out, const std::vector<unsigned char>& argb, unsigned width,
                  unsigned height) {
    out << "    " << width << "ul, " << height << "ul,\n";
    const size_t pixels = static_cast<size_t>(width) * height;
    char word[16];
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned long value = (static_cast<unsigned long>(argb[4 * i]) << 24) |
                                    (static_cast<unsigned long>(argb[4 * i + 1]) << 16) |
                                    (static_cast<unsigned long>(argb[4 * i + 2]) << 8) | argb[4 * i + 3];
        std::snprintf(word, sizeof word, "0x%08lxul,", value);
        out << (i % 8 == 0 ? "    " : " ") << word << (i % 8 == 7 || i + 1 == pixels ? "\n" : "");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "Usage: icon_pixels OUTPUT.cpp ICON.png..." << std::endl;
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Made at build time by tools/icon_pixels from the icon drawing: do not edit.\n"
        << "#include \"app/window/WindowIcon.h\"\n\n"
        << "const unsigned long WINDOW_ICON[] = {\n";
    size_t length = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<unsigned char> argb;
        unsigned width = 0;
        unsigned height = 0;
        if (!readArgb(argv[i], argb, width, height)) {
            return 1;
        }
        writePicture(out, argb, width, height);
        length += 2 + static_cast<size_t>(width) * height;
    }
    out << "};\n\nconst unsigned long WINDOW_ICON_LENGTH = " << length << "ul;\n";
    out.close();
    if (!out) {
        std::cerr << "Cannot write " << argv[1] << std::endl;
        return 1;
    }
    return 0;
}
