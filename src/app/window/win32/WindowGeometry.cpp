#include "app/window/WindowGeometry.h"

#include <cstring>

namespace {
// What a geometry text gives, in X's syntax [=][WIDTH{xX}HEIGHT][{+-}X{+-}Y].
struct ParsedGeometry {
    bool size = false;
    unsigned long width = 0;
    unsigned long height = 0;
    bool place = false;
    long x = 0;
    long y = 0;
    bool xFromFar = false;
    bool yFromFar = false;
};

// Reads decimal digits at text into value, capped above every usable side; false without one.
bool readNumber(const char*& text, unsigned long& value) {
    if (*text < '0' || *text > '9') {
        return false;
    }
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= static_cast<unsigned long>(MAX_WINDOW_SIDE)) {
            value = value * 10 + static_cast<unsigned long>(*text - '0');
        }
    }
    return true;
}

// Reads a signed offset ("+12", "-0"); false when there is none.
bool readOffset(const char*& text, long& value, bool& fromFar) {
    if (*text != '+' && *text != '-') {
        return false;
    }
    fromFar = *text == '-';
    ++text;
    unsigned long magnitude = 0;
    if (!readNumber(text, magnitude)) {
        return false;
    }
    value = fromFar ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return true;
}

// The whole text read, or nothing at all where any part of it is not in the syntax.
ParsedGeometry parse(const char* text) {
    ParsedGeometry g;
    if (*text == '=') {
        ++text;
    }
    if (*text >= '0' && *text <= '9') {
        if (!readNumber(text, g.width) || (*text != 'x' && *text != 'X')) {
            return ParsedGeometry();
        }
        ++text;
        if (!readNumber(text, g.height)) {
            return ParsedGeometry();
        }
        g.size = true;
    }
    if (*text == '+' || *text == '-') {
        if (!readOffset(text, g.x, g.xFromFar) || !readOffset(text, g.y, g.yFromFar)) {
            return ParsedGeometry();
        }
        g.place = true;
    }
    return *text == '\0' ? g : ParsedGeometry();
}
} // namespace

StartGeometry startGeometry(const char* text, int screenWidth, int screenHeight,
                            const StartGeometry& fallback) {
    StartGeometry result = fallback;
    if (text == nullptr) {
        return result;
    }
    const ParsedGeometry g = parse(text);
    const auto usable = [](unsigned long side) {
        return side >= 1 && side <= static_cast<unsigned long>(MAX_WINDOW_SIDE);
    };
    if (g.size && usable(g.width) && usable(g.height)) {
        result.width = static_cast<int>(g.width);
        result.height = static_cast<int>(g.height);
    }
    if (g.place) {
        // A negative place counts from the far edge to the window's far side, with the size the
        // window will really have.
        const long x = g.x < -MAX_WINDOW_SIDE  ? -MAX_WINDOW_SIDE
                       : g.x > MAX_WINDOW_SIDE ? MAX_WINDOW_SIDE
                                               : g.x;
        const long y = g.y < -MAX_WINDOW_SIDE  ? -MAX_WINDOW_SIDE
                       : g.y > MAX_WINDOW_SIDE ? MAX_WINDOW_SIDE
                                               : g.y;
        result.x = g.xFromFar ? screenWidth - result.width + static_cast<int>(x) : static_cast<int>(x);
        result.y = g.yFromFar ? screenHeight - result.height + static_cast<int>(y) : static_cast<int>(y);
    }
    return result;
}
