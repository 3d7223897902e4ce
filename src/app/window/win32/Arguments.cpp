#include "app/window/Console.h"

#include "app/window/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

void takeSystemArguments(int& argc, char**& argv) {
    // The C runtime hands main the command line in the ANSI code page, where a name such as
    // "été.txt" or "Ωmega" is lost or changed; the system keeps it in wide characters. It is split
    // by the same rules (CommandLineToArgvW) and turned into UTF-8 once, here.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count < 1) {
        return;
    }
    // Kept to the process's end, as the C runtime's own argv is.
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    texts.clear();
    for (int i = 0; i < count; ++i) {
        texts.push_back(utf8Text(wide[i]));
    }
    LocalFree(wide);
    pointers.clear();
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}
