// Waits for a message box with the given title, prints its text in UTF-8 and closes it with its
// OK button, as a user would; exits 1 when none shows within the given seconds. The Windows tests
// use it on the program started without a console, whose fatal errors come in such a box.
// Usage: message_box.exe TITLE SECONDS
#include "app/window/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// A message box is a dialog of the system's own class; its text is the static control 0xFFFF.
constexpr const wchar_t* DIALOG_CLASS = L"#32770";
constexpr int MESSAGE_TEXT_ID = 0xFFFF;
} // namespace

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 3) {
        std::fprintf(stderr, "usage: message_box.exe TITLE SECONDS\n");
        return 2;
    }
    const std::wstring title = args[1];
    const int tenths = std::atoi(utf8Text(args[2]).c_str()) * 10;
    for (int i = 0; i < tenths; ++i) {
        HWND box = FindWindowW(DIALOG_CLASS, title.c_str());
        if (box != nullptr) {
            wchar_t text[8192] = {};
            GetDlgItemTextW(box, MESSAGE_TEXT_ID, text, 8192);
            std::printf("%s\n", utf8Text(text).c_str());
            std::fflush(stdout);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("no message box titled %s came\n", utf8Text(title.c_str()).c_str());
    return 1;
}
