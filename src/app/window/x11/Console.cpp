#include "app/window/Console.h"

#include <csignal>

void attachStartingConsole() {
    // A program started from a terminal writes to it already.
}

void onEndRequest(void (*note)(int signal)) {
    std::signal(SIGINT, note);
    std::signal(SIGTERM, note);
    std::signal(SIGHUP, note);
}
