#pragma once
// The bitmap font tables that freeglut's library exports (fgFontHelvetica10, ...), declared in
// the layout of freeglut 3.4's own font structure (SFG_Font in its fg_internal.h), for the
// program that writes them out as source and for the test that compares that source with them.

extern "C" {
/// freeglut's bitmap font structure, field for field.
struct GlutBitmapFontTable {
    char* Name;                       ///< the X font name
    int Quantity;                     ///< characters in the table (256)
    int Height;                       ///< rows of each glyph
    const unsigned char** Characters; ///< per character: width, then the rows
    float xorig;                      ///< glBitmap's xorig
    float yorig;                      ///< glBitmap's yorig
};

extern GlutBitmapFontTable fgFontFixed8x13;
extern GlutBitmapFontTable fgFontFixed9x15;
extern GlutBitmapFontTable fgFontHelvetica10;
extern GlutBitmapFontTable fgFontHelvetica12;
extern GlutBitmapFontTable fgFontHelvetica18;
extern GlutBitmapFontTable fgFontTimesRoman10;
extern GlutBitmapFontTable fgFontTimesRoman24;
}

/// One exported table with the names the written source gives it.
struct GlutFontEntry {
    const GlutBitmapFontTable* table; ///< freeglut's table
    const char* prefix;               ///< the written glyph arrays' prefix
    const char* constant;             ///< the written BitmapFont's name
};

/// Every bitmap font freeglut has, in the order of its font file.
inline const GlutFontEntry GLUT_FONTS[] = {
    {&fgFontFixed8x13, "Fixed8x13", "BITMAP_8_BY_13"},
    {&fgFontFixed9x15, "Fixed9x15", "BITMAP_9_BY_15"},
    {&fgFontHelvetica10, "Helvetica10", "BITMAP_HELVETICA_10"},
    {&fgFontHelvetica12, "Helvetica12", "BITMAP_HELVETICA_12"},
    {&fgFontHelvetica18, "Helvetica18", "BITMAP_HELVETICA_18"},
    {&fgFontTimesRoman10, "TimesRoman10", "BITMAP_TIMES_ROMAN_10"},
    {&fgFontTimesRoman24, "TimesRoman24", "BITMAP_TIMES_ROMAN_24"},
};

/// Bytes of one glyph as glBitmap reads it: the width byte, then height rows of whole bytes.
inline int glutGlyphBytes(const GlutBitmapFontTable& font, int c) {
    const int width = font.Characters[c][0];
    return 1 + font.Height * ((width + 7) / 8);
}
