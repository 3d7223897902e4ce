// Textures uploaded in a real OpenGL context and read back from it.

#include "image/Texture.h"

#include "image/ImageFiles.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using imagetest::BmpFields;
using imagetest::Pixels;

namespace {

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
        Pixels pixels(static_cast<size_t>(3 * w * h));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// Sets the texture up, expecting no OpenGL error report.
    static void setUp(Texture& texture) {
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const imagetest::Output output = imagetest::capture([&] { texture.setupTexture(); });
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    imagetest::ScratchDir dir;
};

TEST_F(TextureGl, BmpOf300By200IsScaledOverTheWhole512By256Texture) {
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
    const auto texel = [&](int r, int c) {
        return Pixels(got.begin() + 3 * (512 * r + c), got.begin() + 3 * (512 * r + c) + 3);
    };
    const auto pixel = [&](int r, int c) {
        return Pixels(bottomUp.begin() + 3 * (300 * r + c), bottomUp.begin() + 3 * (300 * r + c) + 3);
    };
    EXPECT_EQ(texel(0, 0), pixel(0, 0));
    EXPECT_EQ(texel(0, 511), pixel(0, 299));
    EXPECT_EQ(texel(255, 0), pixel(199, 0));
    EXPECT_EQ(texel(255, 511), pixel(199, 299));
}

struct NonPowerSide {
    const char* name;
    int w;
    int h;
};

void PrintTo(const NonPowerSide& c, std::ostream* os) { *os << c.name; }

class TextureGlScaled : public TextureGl, public ::testing::WithParamInterface<NonPowerSide> {};

TEST_P(TextureGlScaled, UniformPictureFillsTheTextureWithoutBlack) {
    const NonPowerSide& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Sides, TextureGlScaled,
                         ::testing::Values(NonPowerSide{"ThreeByFive", 3, 5},
                                           NonPowerSide{"FiveByThree", 5, 3},
                                           NonPowerSide{"WideOnlyRounded", 100, 64},
                                           NonPowerSide{"ThousandBySevenHundredFifty", 1000, 750}),
                         [](const ::testing::TestParamInfo<NonPowerSide>& info) {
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
    EXPECT_EQ(texels(300, 200), stored);
}

TEST_F(TextureGl, FailedPpmLoadSetsUpAnEmptyTextureWithoutError) {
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

} // namespace
