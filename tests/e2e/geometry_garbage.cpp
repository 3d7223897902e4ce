// Loaded ahead of libX11 (LD_PRELOAD) into the program: XParseGeometry as libX11 has it, except
// that where the text gives no size, it leaves 6 by 16 in the size it does not write, as the
// memory GLUT hands it held in starts seen on some machines. A program that reads the size only
// when XParseGeometry says it gave one is not affected.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

namespace {
constexpr unsigned int LEFT_OVER_WIDTH = 6;
constexpr unsigned int LEFT_OVER_HEIGHT = 16;

using ParseGeometry = int (*)(const char*, int*, int*, unsigned int*, unsigned int*);
} // namespace

extern "C" int XParseGeometry(const char* text, int* x, int* y, unsigned int* width, unsigned int* height) {
    static const auto real = reinterpret_cast<ParseGeometry>(dlsym(RTLD_NEXT, "XParseGeometry"));
    const int given = real(text, x, y, width, height);
    if ((given & WidthValue) == 0) {
        *width = LEFT_OVER_WIDTH;
    }
    if ((given & HeightValue) == 0) {
        *height = LEFT_OVER_HEIGHT;
    }
    return given;
}
