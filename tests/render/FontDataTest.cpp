// The glyph tables compiled into the program against the ones the installed freeglut exports,
// byte for byte: name, height, origin, and each glyph's width and every row glBitmap reads.

#include "render/BitmapFont.h"

#include "GlutFontTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

// The order has to follow GLUT_FONTS, since the test pairs the two tables by index; a font out of
// place fails on its name.
const BitmapFont* const OURS[] = {&BITMAP_8_BY_13,       &BITMAP_9_BY_15,      &BITMAP_HELVETICA_10,
                                  &BITMAP_HELVETICA_12,  &BITMAP_HELVETICA_18, &BITMAP_TIMES_ROMAN_10,
                                  &BITMAP_TIMES_ROMAN_24};

TEST(FontDataTest, EveryFontIsFreeglutsByteForByte) {
    static_assert(std::size(OURS) == std::size(GLUT_FONTS));
    for (size_t f = 0; f < std::size(OURS); ++f) {
        const BitmapFont& ours = *OURS[f];
        const GlutBitmapFontTable& glut = *GLUT_FONTS[f].table;
        SCOPED_TRACE(GLUT_FONTS[f].constant);
        EXPECT_STREQ(ours.name, glut.Name);
        // Checked with ASSERT because the loop below indexes 256 characters of freeglut's table.
        ASSERT_EQ(glut.Quantity, 256);
        EXPECT_EQ(ours.height, glut.Height);
        // Comparing the bytes tells 0.0 from -0.0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&ours.xorig, &glut.xorig, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&ours.yorig, &glut.yorig, sizeof(float)), 0);
        for (int c = 0; c < 256; ++c) {
            const auto ch = static_cast<unsigned char>(c);
            ASSERT_EQ(bitmapGlyphWidth(ours, ch), glut.Characters[c][0]) << "character " << c;
            const size_t bytes = static_cast<size_t>(glutGlyphBytes(glut, c));
            // The 1 is the width byte that heads each glyph; the rows follow it. Agreement here
            // means the memcmp below spans the whole glyph of both fonts.
            EXPECT_EQ(1 + static_cast<size_t>(ours.height * bitmapRowBytes(bitmapGlyphWidth(ours, ch))),
                      bytes);
            EXPECT_EQ(std::memcmp(ours.characters[c], glut.Characters[c], bytes), 0) << "character " << c;
        }
    }
}

} // namespace
