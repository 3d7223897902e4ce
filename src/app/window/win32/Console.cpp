#include "app/window/Console.h"

#include <windows.h>

#include <csignal>
#include <cstdio>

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
} // namespace

void attachStartingConsole() {
    // A program of the Windows subsystem starts without a console. Started from one (cmd,
    // PowerShell), it joins it, so that --help and --version print there and Ctrl-C reaches it;
    // output that was redirected keeps its file or pipe.
    const bool outputLeads = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errorLeads = leadsSomewhere(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!outputLeads && std::freopen("CONOUT$", "w", stdout) != nullptr) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
    if (!errorLeads && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
}

void onEndRequest(void (*note)(int signal)) {
    endNote = note;
    SetConsoleCtrlHandler(noteConsoleEvent, TRUE);
}
