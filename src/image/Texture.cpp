#include "image/Texture.h"

#include "base/Utilities.h"
#include "image/RGBpixmap.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <vector>

namespace {
/// Longest PPM header line that is read, in characters without the line end.
constexpr int MAX_LINE = 255;
/// Longest PPM sample word, in characters.
constexpr int MAX_WORD = 9;
/// One progress dot is written per this many pixels.
constexpr std::size_t DOT_PIXELS = 25600;
/// Most sample bytes reserved before the samples are read: a header alone does not get to claim
/// the memory of a huge image, the buffer grows as samples actually arrive.
constexpr std::size_t RESERVE_LIMIT = std::size_t(1) << 22;

enum class Word { READ, END, TOO_LONG };

bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next whitespace-separated word into word (terminated), straight from the buffer.
Word readWord(std::streambuf& in, char (&word)[MAX_WORD + 1]) {
    using Traits = std::char_traits<char>;
    Traits::int_type c = in.sbumpc();
    while (c != Traits::eof() && isBlank(c)) {
        c = in.sbumpc();
    }
    if (c == Traits::eof()) {
        return Word::END;
    }
    int length = 0;
    while (c != Traits::eof() && !isBlank(c)) {
        if (length == MAX_WORD) {
            return Word::TOO_LONG;
        }
        word[length++] = Traits::to_char_type(c);
        c = in.sbumpc();
    }
    word[length] = '\0';
    return Word::READ;
}

// The decimal value of the word's leading sign and digits; 0 when it starts with neither. Nine
// characters cannot overflow an int.
int wordValue(const char* word) {
    int sign = 1;
    if (*word == '+' || *word == '-') {
        sign = *word == '-' ? -1 : 1;
        ++word;
    }
    int value = 0;
    for (; *word >= '0' && *word <= '9'; ++word) {
        value = value * 10 + (*word - '0');
    }
    return sign * value;
}
} // namespace

Texture::Texture(ImageType type_) : type(type_) {}

Texture::~Texture() { freeAll(); }

void Texture::setType(ImageType type_) {
    if (data != nullptr || pixmap) {
        error("Cannot alter image type after image is allocated", true);
        return;
    }
    type = type_;
}

void Texture::loadImage(const std::string& fileName) {
    switch (type) {
    case PPM: {
        std::ifstream file(fileName);
        if (!file.is_open()) {
            std::cerr << "There was a problem loading the file: " << fileName << std::endl;
            return;
        }
        std::cout << "Loading image: " << fileName;
        if (loadPPM(file)) {
            std::cout << "done" << std::endl;
        } else {
            std::cerr << "There was a problem loading the file: " << fileName << std::endl;
        }
        return;
    }
    case BMP:
        releaseImage();
        pixmap = std::make_unique<RGBpixmap>();
        if (!pixmap->readBMPFile(fileName, true, true)) {
            std::cerr << "File " << fileName << " cannot be read or illegal format" << std::endl;
            std::exit(1);
        }
        data = pixmap->pixels;
        size = Size3d(pixmap->columns, pixmap->rows, 3);
        return;
    default: error("Internal error: Invalid image type", false); return;
    }
}

bool Texture::loadPPM(std::istream& in) {
    // The magic line and the comment line are dropped unread.
    for (int line = 0; line < 2; ++line) {
        char text[MAX_LINE + 1];
        in.getline(text, sizeof text);
        if (in.fail()) {
            if (!in.eof() && in.gcount() == MAX_LINE) {
                return rejectPPM("PPM header line is 256 characters or longer");
            }
            return rejectPPM("PPM file ends inside its header");
        }
    }

    int width = 0;
    int height = 0;
    if (!(in >> width)) {
        return rejectPPM("PPM header has no readable width");
    }
    if (!(in >> height)) {
        return rejectPPM("PPM header has no readable height");
    }
    if (!(in >> maxValue)) {
        return rejectPPM("PPM header has no readable maximum value");
    }
    const std::string sizeText = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) {
        return rejectPPM("PPM size " + sizeText + " is not positive");
    }
    if (width > MAX_PPM_SIDE || height > MAX_PPM_SIDE) {
        return rejectPPM("PPM size " + sizeText + " is above 16384 pixels a side");
    }
    std::cout << " [Size:(" << width << "," << height << "); Max:" << maxValue << "]";

    // Samples are taken as written, modulo 256: the maximum value does not scale them.
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t sampleCount = 3 * pixelCount;
    std::vector<unsigned char> samples;
    samples.reserve(std::min(sampleCount, RESERVE_LIMIT));
    std::streambuf* source = in.rdbuf();
    char word[MAX_WORD + 1];
    for (std::size_t p = 0; p < pixelCount; ++p) {
        for (int channel = 0; channel < 3; ++channel) {
            const Word got = source != nullptr ? readWord(*source, word) : Word::END;
            if (got == Word::END) {
                return rejectPPM("PPM file ends after " + std::to_string(samples.size()) + " of the " +
                                 std::to_string(sampleCount) + " samples its size announces");
            }
            if (got == Word::TOO_LONG) {
                return rejectPPM("PPM sample " + std::to_string(samples.size() + 1) +
                                 " is a word longer than 9 characters");
            }
            samples.push_back(static_cast<unsigned char>(wordValue(word)));
        }
        if (p % DOT_PIXELS == 0) {
            std::cout << '.';
        }
    }

    acquireImgMemory(Size3d(width, height, 3));
    if (data == nullptr) {
        return rejectPPM("Cannot allocate storage for image array");
    }
    std::memcpy(data, samples.data(), sampleCount);
    return true;
}

bool Texture::rejectPPM(const std::string& message) {
    // The progress line on standard output is ended first so the reason reads on its own line.
    std::cout << " failed" << std::endl;
    error(message, false);
    releaseImage();
    return false;
}

void Texture::setupTexture() {
    glGenTextures(1, &texId);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size.width, size.height, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
    glDisable(GL_TEXTURE_2D);
    checkGLerror("Set up texture");
}

void Texture::freeAll() {
    switch (type) {
    case NO_IMAGE:
    case PPM:
    case BMP: break;
    default: error("Internal error: Invalid image type", false); break;
    }
    releaseImage();
    texId = 0;
}

void Texture::releaseImage() {
    const bool ownsData = data != nullptr && !(pixmap && data == pixmap->pixels);
    if (ownsData) {
        delete[] data;
    }
    data = nullptr;
    pixmap.reset();
    size.clear();
}

void Texture::acquireImgMemory(const Size3d& newSize) {
    if (data != nullptr && !(pixmap && data == pixmap->pixels)) {
        delete[] data;
    }
    data = nullptr;
    size.clear();
    std::size_t bytes = 0;
    const bool valid = newSize.width >= 0 && newSize.height >= 0 && newSize.depth >= 0 &&
                       !__builtin_mul_overflow(static_cast<std::size_t>(newSize.width),
                                               static_cast<std::size_t>(newSize.height), &bytes) &&
                       !__builtin_mul_overflow(bytes, static_cast<std::size_t>(newSize.depth), &bytes);
    if (!valid) {
        error("Cannot allocate storage for image array", false);
        return;
    }
    if (bytes != 0) {
        data = new (std::nothrow) unsigned char[bytes];
        if (data == nullptr) {
            error("Cannot allocate storage for image array", false);
            return;
        }
    }
    size = newSize;
}
