#include "app/window/Console.h"

#include <csignal>

void takeSystemArguments(int&, char**&) {
    // The arguments come as the bytes they were given in, which a UTF-8 system gives as UTF-8.
}

void attachStartingConsole() {
    // A program started from a terminal writes to it already.
}

void onEndRequest(void (*note)(int signal)) {
    std::signal(SIGINT, note);
    std::signal(SIGTERM, note);
    std::signal(SIGHUP, note);
}
