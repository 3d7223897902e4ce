// The part of the start geometry that every window system shares: finding GLUT's options.
#include "app/window/WindowGeometry.h"

#include <cstring>

const char* glutOptionValue(int argc, char** argv, const char* option) {
    const char* text = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            text = argv[++i];
        }
    }
    return text;
}
