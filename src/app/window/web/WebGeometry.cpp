#include "app/window/WindowGeometry.h"

#include <cstdio>

// In a page only the size counts: the canvas sits where the page puts it.
StartGeometry startGeometry(const char* text, int, int, const StartGeometry& fallback) {
    StartGeometry result = fallback;
    int width = 0;
    int height = 0;
    char after = 0;
    const int read = text == nullptr ? 0 : std::sscanf(text, "%dx%d%c", &width, &height, &after);
    const bool sized = read >= 2 && (read == 2 || after == '+' || after == '-');
    if (sized && width >= 1 && width <= MAX_WINDOW_SIDE && height >= 1 && height <= MAX_WINDOW_SIDE) {
        result.width = width;
        result.height = height;
    }
    return result;
}
