#pragma once
// The fixed-function backend's bitmap text.

#include "render/Renderer.h"

/// Renderer::drawText: the glyphs from the raster position (x, y) on.
void drawFixedText(RenderFont font, int x, int y, const char* text);
/// Renderer::textWidth.
int fixedTextWidth(RenderFont font, const char* text);
