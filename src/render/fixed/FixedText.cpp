#include "render/fixed/FixedText.h"

#include "render/BitmapFont.h"

#include <GL/gl.h>

namespace {
const BitmapFont& bitmapFontOf(RenderFont font) {
    switch (font) {
    case RenderFont::Helvetica10: return BITMAP_HELVETICA_10;
    case RenderFont::Helvetica12: return BITMAP_HELVETICA_12;
    case RenderFont::Helvetica18: return BITMAP_HELVETICA_18;
    case RenderFont::TimesRoman24: return BITMAP_TIMES_ROMAN_24;
    case RenderFont::Fixed9By15: break;
    }
    return BITMAP_9_BY_15;
}
} // namespace

void drawFixedText(RenderFont font, int x, int y, const char* text) {
    glRasterPos2i(x, y);
    if (text == nullptr || *text == '\0') {
        return;
    }
    // The glyphs' rows are packed tight, leftmost pixel in the high bit, whatever the pixel store
    // held: it is set for them and given back after.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    sendBitmapString(bitmapFontOf(font), text, [](const BitmapCall& call) {
        glBitmap(call.width, call.height, call.xorig, call.yorig, call.xmove, call.ymove, call.bitmap);
    });
    glPopClientAttrib();
}

int fixedTextWidth(RenderFont font, const char* text) {
    return text == nullptr ? 0 : bitmapStringLength(bitmapFontOf(font), text);
}
