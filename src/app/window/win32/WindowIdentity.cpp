#include "app/window/WindowIdentity.h"

#include "app/window/WindowIcon.h"
#include "app/window/win32/WideText.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// The top-level window identifyWindow marked; nullptr before.
HWND frame = nullptr;

struct Picture {
    int side = 0;
    const unsigned long* pixels = nullptr; // side x side, 0xAARRGGBB, rows from the top
};

// The icon's pictures (16, 32, 48 and 64 pixels) as the build laid them out in WINDOW_ICON.
std::vector<Picture> iconPictures() {
    std::vector<Picture> pictures;
    unsigned long at = 0;
    while (at + 2 <= WINDOW_ICON_LENGTH) {
        const unsigned long width = WINDOW_ICON[at];
        const unsigned long height = WINDOW_ICON[at + 1];
        if (width != height || width == 0 || at + 2 + width * height > WINDOW_ICON_LENGTH) {
            break;
        }
        pictures.push_back({static_cast<int>(width), WINDOW_ICON + at + 2});
        at += 2 + width * height;
    }
    return pictures;
}

// An icon of one picture: a 32-bit colour bitmap with its alpha, and an empty mask.
HICON makeIcon(const Picture& picture) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = picture.side;
    header.bV5Height = -picture.side; // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (color == nullptr) {
        return nullptr;
    }
    auto* out = static_cast<std::uint32_t*>(bits);
    const int count = picture.side * picture.side;
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint32_t>(picture.pixels[i]); // 0xAARRGGBB is BGRA in memory
    }
    HBITMAP mask = CreateBitmap(picture.side, picture.side, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = color;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// The picture whose side is nearest to the side the system shows an icon at.
const Picture* nearest(const std::vector<Picture>& pictures, int side) {
    const Picture* best = nullptr;
    for (const Picture& p : pictures) {
        if (best == nullptr || std::abs(p.side - side) < std::abs(best->side - side)) {
            best = &p;
        }
    }
    return best;
}

// The title bar and the task switcher show the small icon, the task bar and Alt-Tab the big one,
// each at the size the system's settings (and its scaling) ask for.
void setIcons() {
    const std::vector<Picture> pictures = iconPictures();
    const Picture* smallPicture = nearest(pictures, GetSystemMetrics(SM_CXSMICON));
    const Picture* bigPicture = nearest(pictures, GetSystemMetrics(SM_CXICON));
    if (smallPicture == nullptr || bigPicture == nullptr) {
        return;
    }
    // The icons live as long as the window, to the program's end.
    static HICON smallIcon = makeIcon(*smallPicture);
    static HICON bigIcon = makeIcon(*bigPicture);
    SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SendMessageW(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
}
} // namespace

void identifyWindow(const std::string& title) {
    HDC dc = wglGetCurrentDC();
    HWND window = dc != nullptr ? WindowFromDC(dc) : nullptr;
    frame = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    if (frame == nullptr) {
        return;
    }
    setIcons();
    sendWindowNames(title);
}

void sendWindowNames(const std::string& title) {
    // Windows keeps one name for a window: the title bar and the task bar both show it.
    if (frame != nullptr) {
        SetWindowTextW(frame, wideText(title).c_str());
    }
}

bool removeStaleWindowManagerCheck(const char*) {
    // Windows manages its windows itself: there is no window manager to have left anything behind.
    return false;
}

void releaseStartConnection() {}

bool windowManagerDoesFullScreen() {
    // The system takes freeglut's full-screen request (a window without a frame, as large as the
    // screen) whenever there is a window.
    return wglGetCurrentContext() != nullptr;
}
