// nimbrel.com, the program's console front-end. nimbrel.exe is a windowed program, which a console
// does not wait for: its output would land after the next prompt and its exit status would be
// lost. Typed as "nimbrel", cmd and PowerShell start nimbrel.com before nimbrel.exe; it starts
// nimbrel.exe beside itself with the same arguments and the same standard handles, waits for it
// and ends with its exit status. A double-click on nimbrel.exe still opens no console.

#include "app/window/win32/CommandLine.h"
#include "app/window/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Ctrl-C and Ctrl-Break reach every program of the console: nimbrel.exe ends a recording on
// them, and this one goes on waiting for it to end.
BOOL WINAPI waitThroughConsoleEvent(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// This program's own file with ".exe" in place of its extension.
std::wstring windowedProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::wstring();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) {
        path.resize(dot);
    }
    return path + L".exe";
}

// The standard handle which, passed on to nimbrel.exe, it writes to or reads from as this program
// would.
HANDLE passedOn(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    return handle;
}

void sayCannotStart(const std::wstring& program) {
    wchar_t* reason = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    const std::string text = "Error: Cannot start " + utf8Text(program.c_str()) + ": " +
                             (reason != nullptr ? utf8Text(reason) : std::string("unknown reason"));
    LocalFree(reason);
    std::fprintf(stderr, "%s\n", text.c_str());
}
} // namespace

int main() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 0; wide != nullptr && i < count; ++i) {
        args.emplace_back(wide[i]);
    }
    LocalFree(wide);
    if (args.empty()) {
        args.emplace_back(L"nimbrel");
    }
    // nimbrel.exe is told the name it was started under, as the user typed it.
    const std::wstring program = windowedProgram();
    std::wstring line = commandLineOf(args);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = passedOn(STD_INPUT_HANDLE);
    startup.hStdOutput = passedOn(STD_OUTPUT_HANDLE);
    startup.hStdError = passedOn(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started)) {
        sayCannotStart(program);
        return 1;
    }
    SetConsoleCtrlHandler(waitThroughConsoleEvent, TRUE);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return static_cast<int>(status);
}
