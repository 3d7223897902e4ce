/*
 * Builds BMP files in memory as byte strings and runs shell commands for the image tests. A pixel
 * pattern goes through bmpFile, which puts the header first and then appends each row in the order
 * given, so a caller who wants the picture upright flips the rows beforehand. The remaining
 * helpers read files back whole and collect what a call or a command printed. They keep no state
 * between calls.
 */
#include "image/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace imagetest {

namespace {
// Lowest byte first, as BMP stores its numbers, whatever the byte order of the host: 2835 (0x0B13)
// becomes 13 0B 00 00.
void put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void put16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// Rounds up to a multiple of 4: width 5 has 15 pixel bytes and takes 16, width 4 stays at 12.
std::uint32_t rowBytes(std::uint32_t width) { return (3 * width + 3) / 4 * 4; }
} // namespace

Pixels pattern(int w, int h) {
    Pixels pixels;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // The cast keeps the value modulo 256, so wide pictures repeat: row 1, column 2 gives
            // 57, 58, 59, while row 0, column 85 starts again at 0.
            pixels.push_back(static_cast<std::uint8_t>(1 + 3 * c + 50 * r));
            pixels.push_back(static_cast<std::uint8_t>(2 + 3 * c + 50 * r));
            pixels.push_back(static_cast<std::uint8_t>(3 + 3 * c + 50 * r));
        }
    }
    return pixels;
}

Pixels flipRows(const Pixels& pixels, int w, int h) {
    Pixels flipped;
    const auto stride = static_cast<size_t>(3 * w);
    for (int r = h - 1; r >= 0; --r) {
        flipped.insert(flipped.end(), pixels.begin() + static_cast<long>(stride * r),
                       pixels.begin() + static_cast<long>(stride * (r + 1)));
    }
    return flipped;
}

std::string bmpHeader(const BmpFields& fields) {
    const std::uint32_t imageBytes = rowBytes(fields.width) * fields.height;
    std::string bytes = fields.magic.substr(0, 2);
    put32(bytes, 54 + imageBytes);
    put16(bytes, 0);
    put16(bytes, 0);
    put32(bytes, 54);
    // Only the field changes with infoSize; the layout written here stays at 40 bytes after the
    // first 14.
    put32(bytes, fields.infoSize);
    put32(bytes, fields.width);
    put32(bytes, fields.height);
    put16(bytes, 1);
    put16(bytes, fields.bitsPerPixel);
    put32(bytes, fields.compression);
    put32(bytes, imageBytes);
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    return bytes;
}

std::string bmpFile(const BmpFields& fields, const Pixels& rows) {
    std::string bytes = bmpHeader(fields);
    const size_t pixelBytes = 3 * static_cast<size_t>(fields.width);
    // The number of rows comes from the data, not from fields.height, so a test can make the two
    // disagree. An incomplete last row is dropped. The width must be at least 1, as it sets the
    // step.
    for (size_t start = 0; start + pixelBytes <= rows.size(); start += pixelBytes) {
        for (size_t i = start; i < start + pixelBytes; i += 3) {
            bytes.push_back(static_cast<char>(rows[i + 2]));
            bytes.push_back(static_cast<char>(rows[i + 1]));
            bytes.push_back(static_cast<char>(rows[i]));
        }
        bytes.append(rowBytes(fields.width) - pixelBytes, '\0');
    }
    return bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

Output capture(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    call();
    Output output;
    output.err = ::testing::internal::GetCapturedStderr();
    output.out = ::testing::internal::GetCapturedStdout();
    return output;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string runOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        // Appending by length keeps zero bytes, which raw samples may contain.
        output.append(buffer, got);
    }
    // The exit status is dropped, so a failed command shows only through missing or short output.
    pclose(pipe);
    return output;
}

std::string quoted(const std::string& path) {
    std::string result = "'";
    for (char c : path) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: a'b becomes 'a'\''b'.
            result += "'\\''";
        } else {
            result += c;
        }
    }
    return result + "'";
}

} // namespace imagetest
