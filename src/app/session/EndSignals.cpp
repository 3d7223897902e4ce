#include "app/session/EndSignals.h"

#include "app/window/Console.h"

#include <csignal>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t endSignal = 0;

void noteEndSignal(int signal) { endSignal = signal; }
} // namespace

void catchEndSignals() {
    // The window system says which requests to end the terminal can send (on Windows Ctrl-C and
    // Ctrl-Break in a console).
    onEndRequest(noteEndSignal);
}

int caughtEndSignal() { return endSignal; }

void endOnCaughtSignal() {
    if (endSignal != 0) {
        std::exit(128 + endSignal);
    }
}
