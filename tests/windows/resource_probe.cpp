// Reads back the resources of a Windows program as the system's own functions (Explorer's) see
// them, one line each: "icon N" for each picture of its GLUT_ICON group and "drawn N" for each
// size the system can draw it at, "version ..." and "string NAME: VALUE" of its version details,
// and "manifest" followed by the manifest's text.
// Usage: resource_probe.exe PROGRAM.exe
#include "app/window/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <initializer_list>

#include <cstdio>
#include <string>
#include <vector>

namespace {
#pragma pack(push, 2)
// One picture's record as it lies in the group resource. The packing makes it 14 bytes long;
// natural alignment would pad it to 16 for the DWORD, and each entry after the first would be read
// from the wrong place.
struct GroupEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void listIcons(HMODULE program) {
    HRSRC found = FindResourceW(program, L"GLUT_ICON", MAKEINTRESOURCEW(14));
    if (found == nullptr) {
        std::printf("no GLUT_ICON\n");
        return;
    }
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
    // The picture count sits at byte 4 and the entries start at byte 6, so the third one begins at
    // 6 + 2 * 14 = 34.
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    std::vector<int> sides;
    for (WORD i = 0; i < count; ++i) {
        const GroupEntry* entry = reinterpret_cast<const GroupEntry*>(group + 6 + i * sizeof(GroupEntry));
        // A side is stored in one byte, which cannot hold 256; the icon format writes 0 for it.
        sides.push_back(entry->width == 0 ? 256 : entry->width);
        std::printf("icon %d %d bits\n", sides.back(), entry->bitCount);
    }
    for (int side : sides) {
        // Asks the system for each listed side and prints the width of the bitmap it really made.
        // A size that cannot be loaded gives no "drawn" line, so the test sees fewer of them than
        // "icon" lines.
        HICON icon = static_cast<HICON>(LoadImageW(program, L"GLUT_ICON", IMAGE_ICON, side, side, 0));
        ICONINFO info{};
        BITMAP bitmap{};
        if (icon != nullptr && GetIconInfo(icon, &info) &&
            GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
            std::printf("drawn %ld\n", bitmap.bmWidth);
        }
    }
}

void listVersion(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> data(size);
    // A size of 0 means there are no version details, and is tested first so that the empty buffer
    // is not read.
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
        std::printf("no version\n");
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
        // Each DWORD packs two numbers, the high word first: 0x00020005 prints as 2.5.
        std::printf("version %lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
                    fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
                    fixed->dwFileVersionLS & 0xFFFF);
    }
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"FileVersion", L"ProductVersion",
                                L"LegalCopyright", L"OriginalFilename"}) {
        // Looks only in the block of this one language and code page key. A name absent there
        // prints no line and the loop goes on.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        // The value points into data, so it is valid only while that buffer lives.
        if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) && value) {
            std::printf("string %s: %s\n", utf8Text(name).c_str(), utf8Text(value).c_str());
        }
    }
}

void printManifest(HMODULE program) {
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) {
        std::printf("no manifest\n");
        return;
    }
    const char* text = static_cast<const char*>(LockResource(LoadResource(program, found)));
    // Resource bytes carry no terminating zero, so the resource's size bounds the print.
    std::printf("manifest\n%.*s\n", static_cast<int>(SizeofResource(program, found)), text);
}

} // namespace

int main() {
    int count = 0;
    // The wide command line keeps characters of the path that the narrow argv could lose.
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 2) {
        std::fprintf(stderr, "usage: resource_probe.exe PROGRAM.exe\n");
        return 2;
    }
    const std::wstring path = args[1];
    // Loaded as data, the program's resources can be read without running its code.
    HMODULE program =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (program == nullptr) {
        std::printf("cannot read %s\n", utf8Text(path.c_str()).c_str());
        return 1;
    }
    // A missing resource prints its own "no ..." line and still exits 0; only bad usage (2) or an
    // unreadable program (1) changes the exit code.
    listIcons(program);
    listVersion(path);
    printManifest(program);
    return 0;
}
