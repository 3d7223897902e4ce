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

TEST_F(TextureGl, BmpOf300By200BecomesA512By256TextureWithThePictureInItsCorner) {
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

    // Texture row 0 (t = 0) is the file's first row, the bottom of the picture; the rest is black.
    const Pixels got = texels(512, 256);
    size_t mismatches = 0;
    for (int r = 0; r < 256; ++r) {
        for (int c = 0; c < 512 * 3; ++c) {
            const std::uint8_t expected =
                r < 200 && c < 300 * 3 ? bottomUp[static_cast<size_t>(r * 300 * 3 + c)] : 0;
            mismatches += got[static_cast<size_t>(r * 512 * 3 + c)] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0u);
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
