#include "render/fixed/FixedText.h"

#include <GL/freeglut.h>

namespace {
void* glutFontOf(RenderFont font) {
    switch (font) {
    case RenderFont::Helvetica10: return GLUT_BITMAP_HELVETICA_10;
    case RenderFont::Helvetica12: return GLUT_BITMAP_HELVETICA_12;
    case RenderFont::Helvetica18: return GLUT_BITMAP_HELVETICA_18;
    case RenderFont::TimesRoman24: return GLUT_BITMAP_TIMES_ROMAN_24;
    case RenderFont::Fixed9By15: break;
    }
    return GLUT_BITMAP_9_BY_15;
}
} // namespace

void drawFixedText(RenderFont font, int x, int y, const char* text) {
    glRasterPos2i(x, y);
    glutBitmapString(glutFontOf(font), reinterpret_cast<const unsigned char*>(text));
}

int fixedTextWidth(RenderFont font, const char* text) {
    return glutBitmapLength(glutFontOf(font), reinterpret_cast<const unsigned char*>(text));
}
