#include "app/window/Console.h"

#include "app/window/win32/ConsoleText.h"

#include <windows.h>
#include <io.h>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {
void (*endNote)(int) = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI noteConsoleEvent(DWORD event) {
    if (endNote == nullptr) {
        return FALSE;
    }
    switch (event) {
    case CTRL_C_EVENT: endNote(SIGINT); return TRUE;
    case CTRL_BREAK_EVENT: endNote(SIGBREAK); return TRUE;
    // Closing the console, logging off and shutting down end the process when this returns,
    // whatever it answers: the system's own handling stays.
    default: return FALSE;
    }
}

bool leadsSomewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The handle that the C runtime writes stream to, when it is a console; nullptr for a file, a
// pipe or nothing.
HANDLE consoleOf(FILE* stream) {
    const int fd = _fileno(stream);
    const intptr_t handle = fd >= 0 ? _get_osfhandle(fd) : -1;
    DWORD mode = 0;
    if (handle == -1 || handle == -2 || !GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)) {
        return nullptr;
    }
    return reinterpret_cast<HANDLE>(handle);
}

// A console shows the program's UTF-8 as wide characters; a file or a pipe takes the bytes.
void writeWideToConsoles() {
    if (HANDLE console = consoleOf(stdout)) {
        std::cout.flush();
        writeWideTo(std::cout, console);
    }
    if (HANDLE console = consoleOf(stderr)) {
        writeWideTo(std::cerr, console);
        writeWideTo(std::clog, console);
    }
}
} // namespace

void attachStartingConsole() {
    // A program of the Windows subsystem starts without a console. Started from one (cmd,
    // PowerShell), it joins it, so that --help and --version print there and Ctrl-C reaches it;
    // output that was redirected keeps its file or pipe.
    const bool outputLeads = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errorLeads = leadsSomewhere(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Started with nothing to write to (a double-click, a shortcut), nobody would see why a
        // start-up failed: the lines of a fatal error come in a message box instead.
        if (!errorLeads) {
            showFatalErrorsInBox(std::cerr);
        }
        writeWideToConsoles();
        return;
    }
    if (!outputLeads && std::freopen("CONOUT$", "w", stdout) != nullptr) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
    if (!errorLeads && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    writeWideToConsoles();
}

void onEndRequest(void (*note)(int signal)) {
    endNote = note;
    SetConsoleCtrlHandler(noteConsoleEvent, TRUE);
}
