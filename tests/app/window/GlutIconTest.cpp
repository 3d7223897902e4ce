// freeglut gives its window class the icon that the program's resources name GLUT_ICON: this
// test carries the program's own resources, as nimbrel.exe does. (Another process cannot read a
// window's class icon under wine, so the check runs inside the process that made the window.)
#include <windows.h>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int SIDE = 32;

// The pixels of icon drawn at SIDE x SIDE on black.
std::vector<std::uint32_t> pixelsOf(HICON icon) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = SIDE;
    info.bmiHeader.biHeight = -SIDE;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, SIDE, SIDE, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + SIDE * SIDE);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

TEST(GlutIcon, TheWindowClassTakesTheProgramsIcon) {
    int argc = 1;
    char name[] = "nimbrel";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitWindowSize(64, 64);
    glutCreateWindow("icon");
    HWND window = WindowFromDC(wglGetCurrentDC());
    ASSERT_NE(window, nullptr);
    HICON classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    HICON own =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"GLUT_ICON", IMAGE_ICON, SIDE, SIDE, 0));
    ASSERT_NE(own, nullptr) << "the test carries no GLUT_ICON";
    ASSERT_NE(classIcon, nullptr);
    const std::vector<std::uint32_t> drawn = pixelsOf(classIcon);
    EXPECT_EQ(drawn, pixelsOf(own));
    // Not the system's stand-in, which freeglut takes when there is no GLUT_ICON.
    EXPECT_NE(drawn, pixelsOf(LoadIconW(nullptr, MAKEINTRESOURCEW(32517))));
}

} // namespace
