// Textures uploaded in a real OpenGL context and read back from it.

#include "image/Texture.h"

#include "image/ImageFiles.h"
#include "image/PixelArray.h"
#include "image/RGBpixmap.h"
#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

using imagetest::BmpFields;
using imagetest::Pixels;

namespace {

/// A picture of w x h pixels of pseudo-random bytes: every tap of a scaling shows in the result.
Pixels noise(int w, int h, std::uint32_t seed) {
    // Three bytes a pixel. The sides are widened to size_t before they are multiplied, so a large
    // picture does not overflow int.
    Pixels pixels(3 * static_cast<size_t>(w) * static_cast<size_t>(h));
    for (std::uint8_t& value : pixels) {
        // A linear congruential step in 32-bit unsigned arithmetic, where overflow wraps by
        // definition. The byte comes from the top eight bits, since the low bits of such a
        // generator repeat after short cycles. The recorded hashes below were taken from these
        // bytes, so a changed constant or shift makes those cases fail.
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<std::uint8_t>(seed >> 24);
    }
    return pixels;
}

/// The 64-bit FNV-1a hash of the bytes.
std::uint64_t fnv1a(const Pixels& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t value : bytes) {
        // The exclusive or comes before the multiplication, so the position of a byte counts as
        // well as its value, and the product wraps modulo 2 to the 64. The start value and the
        // multiplier belong to the recorded hashes and must stay as they are.
        hash = (hash ^ value) * 1099511628211ull;
    }
    return hash;
}

// The helpers query whatever texture is bound to GL_TEXTURE_2D, so a test calls setUp first: it
// leaves the texture bound even though it switches texturing off.
class TextureGl : public testsupport::GlTest {
protected:
    /// The bound texture's level-0 parameter.
    static GLint level0(GLenum name) {
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
        return value;
    }

    static GLint parameter(GLenum name) {
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    static GLint integer(GLenum name) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    /// The bound texture's level-0 image as tightly packed RGB bytes.
    static Pixels texels(int w, int h) {
        // w and h must be the level's real sides: glGetTexImage is given no buffer length and
        // writes the whole level.
        Pixels pixels(static_cast<size_t>(3 * w * h));
        // With the default alignment of 4, rows start at multiples of four bytes. A 2 x 2 image
        // would then put its second row at byte 8 and end at byte 14, past the 12 bytes reserved
        // here.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// Sets the texture up, expecting no OpenGL error report.
    static void setUp(Texture& texture) {
        // Texturing is switched on and the unpack alignment set to 4 beforehand, so a test that
        // later finds texturing off and the alignment 1 has seen setupTexture change them.
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const imagetest::Output output = imagetest::capture([&] { texture.setupTexture(); });
        EXPECT_EQ(output.err, "");
        // glGetError also reports an error left by an earlier call, so a failed query in a test
        // body would surface at the next set-up.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    imagetest::ScratchDir dir;
};

TEST_F(TextureGl, BmpOf300By200IsScaledOverTheWhole512By256Texture) {
    // BMP rows run from the bottom up and so do OpenGL's texture rows, so this array can be
    // compared with the texels without flipping it.
    const Pixels bottomUp = imagetest::pattern(300, 200);
    const std::string file = dir.write("sky.bmp", imagetest::bmpFile(BmpFields{"BM", 300, 200}, bottomUp));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);

    EXPECT_NE(texture.texId, 0u);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture.texId);
    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 256);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    // The four corners of the texture are the four corners of the picture (row 0 its bottom).
    const Pixels got = texels(512, 256);
    // Both lambdas cut three bytes out of a packed array, but with different row lengths:
    // texel(255, 511) starts at byte 3 * (512 * 255 + 511) = 393213 and pixel(199, 299) at 3 *
    // (300 * 199 + 299) = 179997, the last pixel of each array.
    const auto texel = [&](int r, int c) {
        return Pixels(got.begin() + 3 * (512 * r + c), got.begin() + 3 * (512 * r + c) + 3);
    };
    const auto pixel = [&](int r, int c) {
        return Pixels(bottomUp.begin() + 3 * (300 * r + c), bottomUp.begin() + 3 * (300 * r + c) + 3);
    };
    // Scaling goes by pixel centres: the first texel's centre lies at 0.5 * 300 / 512 - 0.5, about
    // -0.21 of a pixel, outside the first pixel's centre. The end pixel is therefore taken
    // unblended, and the corners can be compared exactly.
    EXPECT_EQ(texel(0, 0), pixel(0, 0));
    EXPECT_EQ(texel(0, 511), pixel(0, 299));
    EXPECT_EQ(texel(255, 0), pixel(199, 0));
    EXPECT_EQ(texel(255, 511), pixel(199, 299));
}

// A picture size with the name of its case.
struct SkySize {
    const char* name;
    int w;
    int h;
};

void PrintTo(const SkySize& c, std::ostream* os) { *os << c.name; }

class TextureGlScaled : public TextureGl, public ::testing::WithParamInterface<SkySize> {};

TEST_P(TextureGlScaled, UniformPictureFillsTheTextureWithoutBlack) {
    const SkySize& c = GetParam();
    // One colour everywhere means that blending picture pixels among themselves changes nothing. A
    // texel of another colour must therefore have drawn on something outside the picture, such as
    // the black that fills it up to a power of two.
    Pixels sky;
    for (int p = 0; p < c.w * c.h; ++p) {
        sky.insert(sky.end(), {90, 160, 230});
    }
    const std::string file = dir.write(
        "sky.bmp", imagetest::bmpFile(BmpFields{"BM", std::uint32_t(c.w), std::uint32_t(c.h)}, sky));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);
    const int tw = level0(GL_TEXTURE_WIDTH);
    const int th = level0(GL_TEXTURE_HEIGHT);
    EXPECT_EQ(tw, texture.size.width);
    EXPECT_EQ(th, texture.size.height);
    const Pixels got = texels(tw, th);
    size_t other = 0;
    for (size_t i = 0; i < got.size(); i += 3) {
        other += got[i] != 90 || got[i + 1] != 160 || got[i + 2] != 230 ? 1 : 0;
    }
    EXPECT_EQ(other, 0u) << "texels that are not the sky's colour";
}

// 3 x 5 grows to 4 x 8 and 5 x 3 to 8 x 4, while 100 x 64 grows in width alone, to 128, since 64
// is already a power of two.
INSTANTIATE_TEST_SUITE_P(Sides, TextureGlScaled,
                         ::testing::Values(SkySize{"ThreeByFive", 3, 5},
                                           SkySize{"FiveByThree", 5, 3},
                                           SkySize{"WideOnlyRounded", 100, 64},
                                           SkySize{"ThousandBySevenHundredFifty", 1000, 750}),
                         [](const ::testing::TestParamInfo<SkySize>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TextureGl, PowerOfTwoBmpUploadsItsBytesUnchanged) {
    const Pixels bottomUp = imagetest::pattern(256, 128);
    const std::string file = dir.write("sky.bmp", imagetest::bmpFile(BmpFields{"BM", 256, 128}, bottomUp));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);
    EXPECT_EQ(texels(256, 128), bottomUp);
}

TEST_F(TextureGl, PpmOf300By200KeepsItsSizeAndRowOrder) {
    std::string text = "P3\n# rows of 300\n300 200\n255\n";
    const Pixels stored = imagetest::pattern(300, 200);
    for (std::uint8_t sample : stored) {
        text += std::to_string(sample) + " ";
    }
    const std::string file = dir.write("sky.ppm", text);
    Texture texture(PPM);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);

    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 300);
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 200);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The first row written in the file becomes texture row 0. Unlike a BMP, a PPM stores its top
    // row first, and the upload does not turn it round.
    EXPECT_EQ(texels(300, 200), stored);
}

TEST_F(TextureGl, FailedPpmLoadSetsUpAnEmptyTextureWithoutError) {
    // The header announces 2 x 2 pixels, hence 12 samples, but three follow, so the load fails and
    // leaves the texture without data.
    const std::string file = dir.write("short.ppm", "P3\n#\n2 2 255\n1 2 3\n");
    Texture texture(PPM);
    imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_EQ(texture.data, nullptr);
    setUp(texture);

    EXPECT_NE(texture.texId, 0u);
    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureGl, EachSetUpObtainsItsOwnTextureName) {
    Texture first(NO_IMAGE);
    Texture second(NO_IMAGE);
    setUp(first);
    setUp(second);
    EXPECT_NE(first.texId, second.texId);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), second.texId);
}

// The bytes that the texture of a noise picture held when the picture was first grown to a
// power-of-two array and the whole array then scaled, hashed from that code's glGetTexImage:
// pictures up to 1024 x 1024 upload the very same bytes.
struct RecordedUpload {
    const char* name;
    int w;
    int h;
    int textureW;
    int textureH;
    std::uint64_t hash;
};

void PrintTo(const RecordedUpload& c, std::ostream* os) { *os << c.name; }

class TextureGlRecorded : public TextureGl, public ::testing::WithParamInterface<RecordedUpload> {};

TEST_P(TextureGlRecorded, UploadsTheBytesOfTheGrownAndScaledPicture) {
    const RecordedUpload& c = GetParam();
    // The seed depends on the order of the sides: 3 x 5 gives 23762 and 5 x 3 gives 39598, so the
    // two get different noise. The recorded hashes rest on this formula too.
    const Pixels picture = noise(c.w, c.h, static_cast<std::uint32_t>(c.w * 7919 + c.h));
    const std::string file = dir.write(
        "sky.bmp", imagetest::bmpFile(BmpFields{"BM", std::uint32_t(c.w), std::uint32_t(c.h)}, picture));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);
    // These checks stop the test on a mismatch, because texels reserves its buffer from the
    // expected sides and a larger level would be written past its end.
    ASSERT_EQ(level0(GL_TEXTURE_WIDTH), c.textureW);
    ASSERT_EQ(level0(GL_TEXTURE_HEIGHT), c.textureH);
    EXPECT_EQ(fnv1a(texels(c.textureW, c.textureH)), c.hash);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextureGlRecorded,
                         ::testing::Values(RecordedUpload{"OneByOne", 1, 1, 1, 1, 0x2c495e50a75afd9full},
                                           RecordedUpload{"ThreeByFive", 3, 5, 4, 8, 0x4871d3d94c571eccull},
                                           RecordedUpload{"FiveByThree", 5, 3, 8, 4, 0xa1623ab2d92abd07ull},
                                           RecordedUpload{"ThreeHundredByTwoHundred", 300, 200, 512, 256,
                                                          0x2f4da5d1dffc3ccfull},
                                           RecordedUpload{"OneRow", 700, 1, 1024, 1, 0x0e103c1e4eebc57bull},
                                           RecordedUpload{"ThousandBySevenHundredFifty", 1000, 750, 1024, 1024,
                                                          0x52d59c674b37b353ull},
                                           RecordedUpload{"OneColumnShort", 1023, 1024, 1024, 1024,
                                                          0x81845ee6314be6a4ull},
                                           RecordedUpload{"RowsShort", 1024, 1000, 1024, 1024,
                                                          0xbc32c0d01b95ef06ull},
                                           RecordedUpload{"Whole", 1024, 1024, 1024, 1024,
                                                          0x9ce4b96089e9ff52ull}),
                         testsupport::ByCaseName());

// Pictures that ImageMagick paints, uploaded a band of rows at a time, against the whole picture
// grown to powers of two by the pixmap and scaled in one piece.
class TextureGlPainted : public TextureGl, public ::testing::WithParamInterface<SkySize> {};

TEST_P(TextureGlPainted, UploadEqualsTheGrownPictureScaledWhole) {
    const SkySize& c = GetParam();
    const std::string file = dir.path("painted.bmp");
    // Needs ImageMagick's convert on the path. The fixed seed repeats the same picture, and
    // TrueColor with bmp3 asks for a 24-bit file rather than one with a palette.
    ASSERT_TRUE(imagetest::run("convert -size " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                               " -seed 7 plasma:fractal -type TrueColor bmp3:" + imagetest::quoted(file)));
    RGBpixmap grown;
    imagetest::capture([&] { ASSERT_TRUE(grown.readBMPFile(file, true, false)); });
    // The row length passed is that of the grown array, while the part scaled is the original
    // picture. For 3 x 5 that means rows 4 pixels apart, of which 3 are read, stretched to 4 x 8;
    // the filling is skipped.
    const std::vector<unsigned char> expected = scalePicture(grown.pixels, grown.columns, grown.pictureColumns,
                                                             grown.pictureRows, grown.columns, grown.rows);

    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    setUp(texture);
    ASSERT_EQ(level0(GL_TEXTURE_WIDTH), grown.columns);
    ASSERT_EQ(level0(GL_TEXTURE_HEIGHT), grown.rows);
    EXPECT_TRUE(texels(grown.columns, grown.rows) == Pixels(expected.begin(), expected.end()));
}

// 1500 x 1100 fills a 2048 x 2048 texture in several bands.
INSTANTIATE_TEST_SUITE_P(Sizes, TextureGlPainted,
                         ::testing::Values(SkySize{"ThreeByFive", 3, 5}, SkySize{"Tall", 640, 1000},
                                           SkySize{"SeveralBands", 1500, 1100}),
                         testsupport::ByCaseName());

TEST_F(TextureGl, SizeBelowThePictureScalesThePictureDown) {
    const Pixels picture = noise(300, 200, 11);
    const std::string file = dir.write("sky.bmp", imagetest::bmpFile(BmpFields{"BM", 300, 200}, picture));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    // What the texture takes when the driver's largest side is 64.
    texture.size = Size3d(64, 32, 3);
    // Changing size after the load works because the texture still holds the unscaled picture and
    // scales it during set-up.
    setUp(texture);
    ASSERT_EQ(level0(GL_TEXTURE_WIDTH), 64);
    ASSERT_EQ(level0(GL_TEXTURE_HEIGHT), 32);
    const Pixels got = texels(64, 32);
    const std::vector<unsigned char> expected = scalePicture(picture.data(), 300, 300, 200, 64, 32);
    EXPECT_TRUE(got == Pixels(expected.begin(), expected.end()));
}

} // namespace
