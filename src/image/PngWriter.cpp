#include "image/PngWriter.h"

#include "base/Files.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {
// Where libpng's output goes and what went wrong there. libpng reports an error by a long jump,
// so the reason is kept in plain storage that the jump leaves alone.
struct Sink {
    int fd = -1;
    // errno of a failed write, or 0.
    int cause = 0;
    // libpng's own message for any other error.
    char message[128] = {};
};

Sink& sinkOf(png_structp png) { return *static_cast<Sink*>(png_get_io_ptr(png)); }

// Hands libpng's bytes to the file, all of them.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    Sink& sink = sinkOf(png);
    sink.cause = writeFully(sink.fd, data, length);
    if (sink.cause != 0) {
        png_error(png, "write failed");
    }
}

// The bytes go straight to the file: there is nothing to flush.
void flushNothing(png_structp) {}

void keepError(png_structp png, png_const_charp message) {
    Sink& sink = *static_cast<Sink*>(png_get_error_ptr(png));
    std::strncpy(sink.message, message, sizeof sink.message - 1);
    png_longjmp(png, 1);
}

// A writer given valid sizes has nothing to warn about.
void ignoreWarning(png_structp, png_const_charp) {}

// Encodes the picture through png into its sink; false after an error, which libpng reports by a
// long jump back to here. Only plain values live in this frame, so the jump skips no destructor.
bool encode(png_structp png, png_infop info, const unsigned char* pixels, int rows, int columns) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(columns), static_cast<png_uint_32>(rows), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, PNG_COMPRESSION_LEVEL);
    png_write_info(png, info);
    // PNG stores the top row first: the rows are handed over from the last in memory.
    const size_t rowBytes = static_cast<size_t>(columns) * 3;
    for (size_t row = static_cast<size_t>(rows); row > 0; --row) {
        png_write_row(png, pixels + (row - 1) * rowBytes);
    }
    png_write_end(png, info);
    return true;
}
} // namespace

std::string writePng(int fd, const unsigned char* pixels, int rows, int columns) {
    if (pixels == nullptr || rows <= 0 || columns <= 0) {
        return "the picture is empty";
    }
    Sink sink;
    sink.fd = fd;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, keepError, ignoreWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng has no room to start";
    }
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    const bool written = encode(png, info, pixels, rows, columns);
    png_destroy_write_struct(&png, &info);
    if (written) {
        return "";
    }
    return sink.cause != 0 ? std::strerror(sink.cause) : sink.message;
}
