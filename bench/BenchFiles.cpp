// Writes the benchmark inputs with our own small writers, so the files are the same on every run.

#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

/// xorshift32: cheap, deterministic pixel noise.
struct Noise {
    unsigned state;
    // Zero would stay zero through the shifts and XORs, so seed 0 is replaced by 1; both seeds
    // therefore give the same bytes.
    explicit Noise(unsigned seed) : state(seed ? seed : 1u) {}
    unsigned next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Appends the low bytes of value, least significant first, whatever the host's byte order:
// putLe(out, 54, 4) adds 54, 0, 0, 0. Higher bits are dropped.
void putLe(std::vector<unsigned char>& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

bool writeAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what is still buffered, so its result counts too. It stands first so that the
    // file is closed even after a short fwrite.
    return std::fclose(f) == 0 && ok;
}

std::string& scratchPath() {
    static std::string path;
    return path;
}

void removeScratch() {
    const std::string& dir = scratchPath();
    if (dir.empty())
        return;
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "Warning: could not remove %s\n", dir.c_str());
}

} // namespace

const std::string& scratchDir() {
    std::string& dir = scratchPath();
    // An empty path means no folder yet. A failure below ends the process, so callers never get an
    // empty name.
    if (dir.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/nimbrel-bench-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::fprintf(stderr, "Error: cannot create a scratch folder from %s\n", pattern.c_str());
            std::exit(1);
        }
        dir = buffer.data();
        // Registered after the static path was constructed, so at exit the handler runs before
        // that string is destroyed.
        std::atexit(removeScratch);
    }
    return dir;
}

bool writeBmp(const std::string& path, int width, int height, unsigned seed) {
    // BMP rows are padded to a multiple of four bytes: width 5 has 15 bytes of samples and (15 +
    // 3) / 4 * 4 = 16 with padding.
    const unsigned long rowBytes = ((3ul * width + 3) / 4) * 4;
    const unsigned long imageBytes = rowBytes * static_cast<unsigned long>(height);
    std::vector<unsigned char> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    putLe(out, 54 + imageBytes, 4);
    putLe(out, 0, 4);  // two reserved fields
    putLe(out, 54, 4); // offset of the pixel rows
    putLe(out, 40, 4); // information header size
    putLe(out, static_cast<unsigned long>(width), 4);
    putLe(out, static_cast<unsigned long>(height), 4);
    putLe(out, 1, 2);  // planes
    putLe(out, 24, 2); // bits per pixel
    putLe(out, 0, 4);  // no compression
    putLe(out, imageBytes, 4);
    putLe(out, 2925, 4);
    putLe(out, 2925, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    Noise noise(seed);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < 3 * width; ++c)
            out.push_back(static_cast<unsigned char>(noise.next() >> 24));
        for (unsigned long p = 3ul * width; p < rowBytes; ++p)
            out.push_back(0);
    }
    return writeAll(path, out);
}

bool writePlainPpm(const std::string& path, int width, int height, unsigned seed) {
    std::string text = "P3\n# written by the Nimbrel benchmarks\n" + std::to_string(width) + " " +
                       std::to_string(height) + "\n255\n";
    // Twelve characters bound a pixel: three samples of up to three digits, each with one
    // separator.
    text.reserve(text.size() + 12ul * width * height);
    Noise noise(seed);
    // The cast comes before the multiplication, so the product is formed in long rather than int.
    const long pixels = static_cast<long>(width) * height;
    for (long p = 0; p < pixels; ++p) {
        for (int k = 0; k < 3; ++k) {
            text += std::to_string(noise.next() >> 24);
            // Pixels 4, 9, 14 and so on end a line, regardless of the image width; P3 treats a
            // newline like a space.
            text += k < 2 ? ' ' : (p % 5 == 4 ? '\n' : ' ');
        }
    }
    text += '\n';
    return writeAll(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> readWholeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return bytes;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // read may return fewer bytes than asked for, so it is repeated until the buffer is full,
        // the file ends or an error occurs.
        while (done < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // Drops the unfilled tail if the loop stopped early, keeping the bytes that did arrive.
        bytes.resize(done);
    }
    close(fd);
    return bytes;
}

// An empty file and a failed stat both give 0.
std::size_t fileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

} // namespace bench
