// Our bitmap text against freeglut's: the same string drawn by glutBitmapString and by our glyphs
// through the glBitmap calls of sendBitmapString must light the very same pixels and leave the
// raster position at the same place, in every font; and our measure must be glutBitmapLength's.

#include "render/BitmapFont.h"

#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FontCase {
    std::string name;
    const BitmapFont* font;
    void* glutFont;
};

std::vector<FontCase> fontCases() {
    return {{"Fixed8x13", &BITMAP_8_BY_13, GLUT_BITMAP_8_BY_13},
            {"Fixed9x15", &BITMAP_9_BY_15, GLUT_BITMAP_9_BY_15},
            {"Helvetica10", &BITMAP_HELVETICA_10, GLUT_BITMAP_HELVETICA_10},
            {"Helvetica12", &BITMAP_HELVETICA_12, GLUT_BITMAP_HELVETICA_12},
            {"Helvetica18", &BITMAP_HELVETICA_18, GLUT_BITMAP_HELVETICA_18},
            {"TimesRoman10", &BITMAP_TIMES_ROMAN_10, GLUT_BITMAP_TIMES_ROMAN_10},
            {"TimesRoman24", &BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_TIMES_ROMAN_24}};
}

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

/// Every character but the newline and the terminating zero, 16 to a line, lines split by '\n'.
std::string everyCharacter() {
    std::string text;
    int onLine = 0;
    for (int c = 1; c < 256; ++c) {
        if (c == '\n') {
            continue;
        }
        text += static_cast<char>(c);
        if (++onLine == 16) {
            text += '\n';
            onLine = 0;
        }
    }
    return text;
}

/// Draws our glyphs as a renderer would: the pixel store as freeglut sets it, then the calls.
void drawOurs(const BitmapFont& font, const std::string& text) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    sendBitmapString(font, text, [](const BitmapCall& call) {
        glBitmap(call.width, call.height, call.xorig, call.yorig, call.xmove, call.ymove, call.bitmap);
    });
    glPopClientAttrib();
}

struct Drawn {
    std::vector<unsigned char> pixels;
    GLfloat rasterAfter[4] = {0, 0, 0, 0};
};

/// The frame after draw has drawn text from (x, y) in white on black, with a pixel store that
/// would garble any glyph drawn under it, and where the raster position ended.
Drawn drawText(const std::function<void()>& draw, float x, float y) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, WIDTH, 0, HEIGHT, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    glColor3f(1, 1, 1);
    glRasterPos2f(x, y);
    draw();
    Drawn drawn;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, drawn.rasterAfter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    drawn.pixels = testsupport::readRgb(WIDTH, HEIGHT);
    return drawn;
}

size_t litPixels(const std::vector<unsigned char>& rgb) {
    size_t lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        lit += rgb[i] != 0 ? 1 : 0;
    }
    return lit;
}

/// The pixels the calls light by the rule of BitmapFont.h, worked out with no GL: white where a
/// glyph's bit is set, from the raster position (x, y).
std::vector<unsigned char> rasterOnCpu(const BitmapFont& font, const std::string& text, float x, float y) {
    std::vector<unsigned char> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3, 0);
    sendBitmapString(font, text, [&](const BitmapCall& call) {
        const int left = static_cast<int>(std::floor(x - call.xorig));
        const int bottom = static_cast<int>(std::floor(y - call.yorig));
        const int rowBytes = bitmapRowBytes(call.width);
        for (int row = 0; row < call.height; ++row) {
            for (int col = 0; col < call.width; ++col) {
                const bool set = (call.bitmap[row * rowBytes + col / 8] & (0x80 >> (col % 8))) != 0;
                const int px = left + col;
                const int py = bottom + row;
                if (set && px >= 0 && px < WIDTH && py >= 0 && py < HEIGHT) {
                    const size_t at = (static_cast<size_t>(py) * WIDTH + static_cast<size_t>(px)) * 3;
                    rgb[at] = rgb[at + 1] = rgb[at + 2] = 255;
                }
            }
        }
        x += call.xmove;
        y += call.ymove;
    });
    return rgb;
}

class BitmapTextTest : public testsupport::GlTest, public ::testing::WithParamInterface<FontCase> {};

// What a backend with no glBitmap (WebGL) must do to draw the same pixels.
TEST_P(BitmapTextTest, TheCallsRasterisedByHandLightGlsPixels) {
    const FontCase& c = GetParam();
    const std::string text = everyCharacter();
    for (const auto& [x, y] : {std::pair{12.0f, 580.0f}, std::pair{30.5f, 571.75f}}) {
        const Drawn gl = drawText([&] { drawOurs(*c.font, text); }, x, y);
        ASSERT_GT(litPixels(gl.pixels), 1000u);
        EXPECT_TRUE(rasterOnCpu(*c.font, text, x, y) == gl.pixels) << "at " << x << ", " << y;
    }
}

TEST_P(BitmapTextTest, EveryCharacterLightsFreeglutsPixels) {
    const FontCase& c = GetParam();
    const std::string text = everyCharacter();
    // A whole raster position, as the overlay sets it, and one between pixels.
    for (const auto& [x, y] : {std::pair{12.0f, 580.0f}, std::pair{30.5f, 571.75f}}) {
        const Drawn glut = drawText(
            [&] { glutBitmapString(c.glutFont, reinterpret_cast<const unsigned char*>(text.c_str())); }, x,
            y);
        const Drawn ours = drawText([&] { drawOurs(*c.font, text); }, x, y);
        ASSERT_GT(litPixels(glut.pixels), 1000u) << "freeglut drew next to nothing at " << x << ", " << y;
        EXPECT_EQ(litPixels(ours.pixels), litPixels(glut.pixels)) << "at " << x << ", " << y;
        EXPECT_TRUE(ours.pixels == glut.pixels) << "the text's pixels differ at " << x << ", " << y;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ours.rasterAfter[i], glut.rasterAfter[i]) << "raster position " << i;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(BitmapTextTest, LengthIsGlutBitmapLength) {
    const FontCase& c = GetParam();
    const std::string texts[] = {"",
                                 "A",
                                 "Hello, world",
                                 "two\nlines, the second longer",
                                 "the first line longer\nthan this",
                                 "\n",
                                 "ends in a newline\n",
                                 "\n\nafter two newlines",
                                 "tab\there and a bell \a",
                                 "\x01\x1f\x7f\x80\xa0\xe9\xff",
                                 "\xc3\xa9t\xc3\xa9 in UTF-8",
                                 std::string("stops\0 at the zero", 18),
                                 "Frames per second: 60.0 (v3)"};
    for (const std::string& text : texts) {
        const int glut = glutBitmapLength(c.glutFont, reinterpret_cast<const unsigned char*>(text.c_str()));
        EXPECT_EQ(bitmapStringLength(*c.font, text), glut) << "\"" << text << "\"";
    }
}

TEST_P(BitmapTextTest, EmptyTextSendsNothing) {
    int calls = 0;
    sendBitmapString(*GetParam().font, "", [&](const BitmapCall&) { ++calls; });
    sendBitmapString(*GetParam().font, std::string("\0abc", 4), [&](const BitmapCall&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Render, BitmapTextTest, ::testing::ValuesIn(fontCases()), testsupport::ByCaseName());

} // namespace
