#include "render/BitmapFont.h"

#include <algorithm>

int bitmapStringLength(const BitmapFont& font, std::string_view text) {
    int widest = 0;
    int line = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) {
            break;
        }
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += bitmapGlyphWidth(font, c);
        }
    }
    return std::max(widest, line);
}
