// The PNG writer against a real reader: every file it writes is decoded by ImageMagick and must
// give back the pixels, upright; a write that fails says why.

#include "image/PngWriter.h"

#include "image/ImageFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

using imagetest::Pixels;
using imagetest::quoted;

namespace {

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(imagetest::run("convert -version > /dev/null 2>&1"))
            << "ImageMagick's convert is missing";
    }

    // Writes the pixels (bottom row first) to a new file; returns the writer's answer.
    std::string write(const std::string& file, const Pixels& bottomFirst, int w, int h) const {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        EXPECT_GE(fd, 0) << file;
        const std::string why = writePng(fd, bottomFirst.data(), h, w);
        EXPECT_EQ(close(fd), 0);
        return why;
    }

    imagetest::ScratchDir dir;
};

TEST_F(PngWriterTest, ImageMagickReadsBackEveryPixelUpright) {
    // Widths that leave every remainder of a row's bytes; a tall single column; a wide single row.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 7}, {7, 5}, {64, 48}, {1, 300}, {300, 1}, {801, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        const Pixels topFirst = imagetest::pattern(size.w, size.h);
        const std::string file = dir.path("picture.png");
        ASSERT_EQ(write(file, imagetest::flipRows(topFirst, size.w, size.h), size.w, size.h), "");
        EXPECT_EQ(imagetest::runOutput("identify -format '%m %wx%h %[channels] %z' " + quoted(file)),
                  "PNG " + std::to_string(size.w) + "x" + std::to_string(size.h) + " srgb 8");
        const std::string rgb = imagetest::runOutput("convert " + quoted(file) + " -depth 8 rgb:-");
        EXPECT_EQ(Pixels(rgb.begin(), rgb.end()), topFirst);
    }
}

TEST_F(PngWriterTest, FailedWritesSayTheSystemsReason) {
    const Pixels pixels = imagetest::pattern(64, 64);
    // A device that is always full, and a descriptor open only for reading.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(writePng(full, pixels.data(), 64, 64), "No space left on device");
    close(full);
    const std::string readOnly = dir.write("read-only.png", "");
    const int fd = open(readOnly.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(writePng(fd, pixels.data(), 64, 64), "Bad file descriptor");
    close(fd);
}

TEST_F(PngWriterTest, FileSizeLimitStopsTheWriteHalfWay) {
    // Files of this process may not grow past 1000 bytes: the first chunks go out, a later
    // write fails part of the way, and the reason is the system's.
    const Pixels noise = imagetest::pattern(200, 200);
    testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.set());
    const std::string why = write(dir.path("limited.png"), noise, 200, 200);
    limit.lift();
    EXPECT_EQ(why, "File too large");
}

TEST_F(PngWriterTest, EmptyPictureIsRefused) {
    const Pixels one = imagetest::pattern(1, 1);
    const struct {
        const unsigned char* pixels;
        int rows, columns;
    } cases[] = {{nullptr, 1, 1}, {one.data(), 0, 1}, {one.data(), 1, 0}, {one.data(), -1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(writePng(-1, c.pixels, c.rows, c.columns), "the picture is empty")
            << c.rows << " x " << c.columns;
    }
}

} // namespace
