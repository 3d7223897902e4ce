#include "app/window/WindowGeometry.h"

// Kept apart from the other sources: Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

StartGeometry startGeometry(const char* text, int screenWidth, int screenHeight,
                            const StartGeometry& fallback) {
    StartGeometry result = fallback;
    if (text == nullptr) {
        return result;
    }
    // XParseGeometry writes only the fields the text gives: every one starts defined here.
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    const int given = XParseGeometry(text, &x, &y, &width, &height);
    const auto usable = [](unsigned int side) {
        return side >= 1 && side <= static_cast<unsigned int>(MAX_WINDOW_SIDE);
    };
    if ((given & WidthValue) != 0 && (given & HeightValue) != 0 && usable(width) && usable(height)) {
        result.width = static_cast<int>(width);
        result.height = static_cast<int>(height);
    }
    if ((given & XValue) != 0 && (given & YValue) != 0) {
        // A negative place counts from the far edge to the window's far side, with the size the
        // window will really have.
        result.x = (given & XNegative) != 0 ? screenWidth - result.width + x : x;
        result.y = (given & YNegative) != 0 ? screenHeight - result.height + y : y;
    }
    return result;
}
