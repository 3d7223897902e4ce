// BMP and PPM files exchanged with ImageMagick, an independent reader and writer of both formats.

#include "image/RGBpixmap.h"
#include "image/Texture.h"

#include "image/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using imagetest::Pixels;
using imagetest::quoted;

namespace {

struct Side {
    int w;
    int h;
};

void PrintTo(const Side& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class ImageMagick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(imagetest::run("convert -version > /dev/null 2>&1"))
            << "ImageMagick's convert is missing";
    }

    /// Writes the pattern as raw RGB bytes (top row first) and returns the file's path.
    std::string rawPattern(const Pixels& image) const {
        return dir.write("pattern.rgb", std::string(image.begin(), image.end()));
    }

    static std::string sizeOption(int w, int h) {
        return "-size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 ";
    }

    imagetest::ScratchDir dir;
};

class ImageMagickSizes : public ImageMagick, public ::testing::WithParamInterface<Side> {};

TEST_P(ImageMagickSizes, BmpWrittenByConvertReadsWithItsPixels) {
    const Side s = GetParam();
    const Pixels topDown = imagetest::pattern(s.w, s.h);
    const std::string file = dir.path("convert.bmp");
    ASSERT_TRUE(imagetest::run("convert " + sizeOption(s.w, s.h) + "rgb:" + quoted(rawPattern(topDown)) +
                               " -type TrueColor BMP3:" + quoted(file)));
    const std::string bytes = imagetest::readFile(file);
    ASSERT_GE(bytes.size(), 54u);
    ASSERT_EQ(bytes[28], 24) << "convert did not write a 24-bit file";

    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, false, false));
    ASSERT_EQ(pixmap.columns, s.w);
    ASSERT_EQ(pixmap.rows, s.h);
    // The file stores the bottom row first, and so does the pixmap.
    EXPECT_EQ(Pixels(pixmap.pixels, pixmap.pixels + topDown.size()), imagetest::flipRows(topDown, s.w, s.h));
}

TEST_P(ImageMagickSizes, BmpWrittenByThePixmapReadsInConvertWithItsPixels) {
    const Side s = GetParam();
    const Pixels bottomUp = imagetest::pattern(s.w, s.h);
    RGBpixmap pixmap;
    pixmap.pixels = static_cast<unsigned char*>(std::malloc(bottomUp.size()));
    std::memcpy(pixmap.pixels, bottomUp.data(), bottomUp.size());
    pixmap.columns = s.w;
    pixmap.rows = s.h;
    const std::string file = dir.path("pixmap.bmp");
    ASSERT_TRUE(pixmap.writeBMPFile(file));

    const std::string size = imagetest::runOutput("identify -format '%w %h' " + quoted(file));
    EXPECT_EQ(size, std::to_string(s.w) + " " + std::to_string(s.h));
    const std::string rgb = imagetest::runOutput("convert " + quoted(file) + " -depth 8 rgb:-");
    EXPECT_EQ(Pixels(rgb.begin(), rgb.end()), imagetest::flipRows(bottomUp, s.w, s.h));
}

TEST_P(ImageMagickSizes, PpmWrittenByConvertWithACommentLoadsWithItsPixels) {
    const Side s = GetParam();
    const Pixels topDown = imagetest::pattern(s.w, s.h);
    const std::string file = dir.path("convert.ppm");
    ASSERT_TRUE(imagetest::run("convert " + sizeOption(s.w, s.h) + "rgb:" + quoted(rawPattern(topDown)) +
                               " -set comment 'test pattern' -compress none " + quoted(file)));
    const std::string text = imagetest::readFile(file);
    ASSERT_EQ(text.substr(0, 17), "P3\n#test pattern\n") << "convert put the comment elsewhere";

    Texture texture(PPM);
    imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_EQ(texture.size.width, s.w);
    ASSERT_EQ(texture.size.height, s.h);
    EXPECT_EQ(texture.maxValue, 255);
    // A PPM file stores its top row first, and the texture keeps that order.
    EXPECT_EQ(Pixels(texture.data, texture.data + topDown.size()), topDown);
}

INSTANTIATE_TEST_SUITE_P(Sides, ImageMagickSizes,
                         ::testing::Values(Side{1, 1}, Side{2, 3}, Side{3, 2}, Side{4, 1}, Side{5, 4},
                                           Side{300, 200}),
                         [](const ::testing::TestParamInfo<Side>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(ImageMagick, PpmWrittenByConvertWithoutCommentIsMisreadAsTheFormatSays) {
    // convert writes no comment line of its own, so the size line is dropped as the comment: the
    // maximum 255 becomes the width, the first two samples the height and the maximum.
    const Pixels topDown = imagetest::pattern(16, 16);
    ASSERT_EQ(topDown[0], 1);
    ASSERT_EQ(topDown[1], 2);
    const std::string file = dir.path("plain.ppm");
    ASSERT_TRUE(imagetest::run("convert " + sizeOption(16, 16) + "rgb:" + quoted(rawPattern(topDown)) +
                               " -compress none " + quoted(file)));
    ASSERT_EQ(imagetest::readFile(file).substr(0, 12), "P3\n16 16\n255") << "convert changed its layout";

    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    EXPECT_EQ(output.out, "Loading image: " + file + " [Size:(255,1); Max:2].done\n");
    ASSERT_EQ(texture.size.width, 255);
    ASSERT_EQ(texture.size.height, 1);
    EXPECT_EQ(Pixels(texture.data, texture.data + 255 * 3),
              Pixels(topDown.begin() + 2, topDown.begin() + 2 + 255 * 3));
}

} // namespace
