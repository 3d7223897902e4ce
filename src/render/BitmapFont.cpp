#include "render/BitmapFont.h"

#include <algorithm>

int bitmapStringLength(const BitmapFont& font, std::string_view text) {
    // The glyphs' advances summed line by line: a newline is the one call with no bitmap.
    int widest = 0;
    int line = 0;
    sendBitmapString(font, text, [&](const BitmapCall& call) {
        if (call.bitmap == nullptr) {
            line = 0;
        } else {
            line += call.width;
            widest = std::max(widest, line);
        }
    });
    return widest;
}
