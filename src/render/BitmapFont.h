#pragma once
// freeglut's bitmap fonts as plain data, and the glBitmap calls with which freeglut draws a
// string, so that a renderer draws the very same pixels with no GLUT and no window system.
//
// How freeglut 3.4 draws a string (glutBitmapString) at the current raster position:
//  - nothing at all for an empty string; otherwise it pushes GL_CLIENT_PIXEL_STORE_BIT and sets
//    GL_UNPACK_SWAP_BYTES GL_FALSE, GL_UNPACK_LSB_FIRST GL_FALSE, GL_UNPACK_ROW_LENGTH 0,
//    GL_UNPACK_SKIP_ROWS 0, GL_UNPACK_SKIP_PIXELS 0 and GL_UNPACK_ALIGNMENT 1;
//  - then, for each byte up to the first zero byte, one glBitmap call (the calls of
//    sendBitmapString below, in order): a character c draws
//        glBitmap(w, height, xorig, yorig, float(w), 0.0f, glyph + 1)
//    with glyph = characters[c] and w = glyph[0], and adds w to the line's advance x (a float);
//    a newline '\n' draws no glyph but moves the raster position back to the line's start and
//    one font height down:
//        glBitmap(0, 0, 0, 0, -x, float(-height), nullptr)
//    and x starts again at 0;
//  - and at the end it pops the client attributes.
// glBitmap itself, as GL defines it: when the raster position is valid, the bitmap's lower-left
// corner goes to (floor(xr - xorig), floor(yr - yorig)), (xr, yr) being the raster position in
// window coordinates; each set bit makes one fragment of the current raster colour, at the
// raster position's depth, subject to the fragment tests as any fragment. The rows run bottom
// row first, each (w + 7) / 8 bytes with no padding (alignment 1), the leftmost pixel in the
// highest bit of the first byte (LSB_FIRST false). Then the raster position moves by (xmove,
// ymove) and stays valid, even where it leaves the window. When it is invalid nothing is drawn
// and it does not move.

#include <cstdint>
#include <string_view>

/// One of freeglut's bitmap fonts, as freeglut 3.4 stores it.
struct BitmapFont {
    const char* name; ///< the X font the glyphs came from
    int height;       ///< rows of every glyph's bitmap, in pixels; also the newline's step down
    float xorig;      ///< glBitmap's xorig for every glyph, in pixels
    float yorig;      ///< glBitmap's yorig for every glyph, in pixels: the baseline above row 0
    /// 256 glyphs, by character byte: glyph[0] is the glyph's width and advance in pixels, then
    /// height rows of (width + 7) / 8 bytes, bottom row first, leftmost pixel in the high bit.
    const std::uint8_t* const* characters;
};

/// freeglut's GLUT_BITMAP_8_BY_13.
extern const BitmapFont BITMAP_8_BY_13;
/// freeglut's GLUT_BITMAP_9_BY_15.
extern const BitmapFont BITMAP_9_BY_15;
/// freeglut's GLUT_BITMAP_HELVETICA_10.
extern const BitmapFont BITMAP_HELVETICA_10;
/// freeglut's GLUT_BITMAP_HELVETICA_12.
extern const BitmapFont BITMAP_HELVETICA_12;
/// freeglut's GLUT_BITMAP_HELVETICA_18.
extern const BitmapFont BITMAP_HELVETICA_18;
/// freeglut's GLUT_BITMAP_TIMES_ROMAN_10.
extern const BitmapFont BITMAP_TIMES_ROMAN_10;
/// freeglut's GLUT_BITMAP_TIMES_ROMAN_24.
extern const BitmapFont BITMAP_TIMES_ROMAN_24;

/// Bytes of one row of a glyph w pixels wide.
constexpr int bitmapRowBytes(int width) { return (width + 7) / 8; }

/// The width and advance of character c, in pixels (glutBitmapWidth).
inline int bitmapGlyphWidth(const BitmapFont& font, unsigned char c) { return font.characters[c][0]; }

/// The rows of character c's bitmap, as glBitmap reads them.
inline const std::uint8_t* bitmapGlyphRows(const BitmapFont& font, unsigned char c) {
    return font.characters[c] + 1;
}

/// The width in pixels of text's widest line, as glutBitmapLength measures it: the sum of its
/// glyphs' widths, lines split at '\n', the text ending at its first zero byte; 0 if empty.
int bitmapStringLength(const BitmapFont& font, std::string_view text);

/// One glBitmap call, its arguments as glBitmap takes them.
struct BitmapCall {
    int width = 0;                        ///< pixels
    int height = 0;                       ///< rows
    float xorig = 0.0f;                   ///< pixels
    float yorig = 0.0f;                   ///< pixels
    float xmove = 0.0f;                   ///< the raster position's move, in pixels
    float ymove = 0.0f;                   ///< the raster position's move, in pixels
    const std::uint8_t* bitmap = nullptr; ///< the rows (nullptr for a newline's move)
};

/// Hands send(const BitmapCall&) the glBitmap calls that glutBitmapString makes for text, in
/// order, with the pixel store set as the header's comment says; none for an empty text. The
/// text ends at its first zero byte, as a C string would.
template <typename Send> void sendBitmapString(const BitmapFont& font, std::string_view text, Send&& send) {
    float x = 0.0f;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) {
            return;
        }
        if (c == '\n') {
            send(BitmapCall{0, 0, 0.0f, 0.0f, -x, static_cast<float>(-font.height), nullptr});
            x = 0.0f;
            continue;
        }
        const int w = bitmapGlyphWidth(font, c);
        send(BitmapCall{w, font.height, font.xorig, font.yorig, static_cast<float>(w), 0.0f,
                        bitmapGlyphRows(font, c)});
        x += static_cast<float>(w);
    }
}
