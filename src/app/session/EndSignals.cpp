#include "app/session/EndSignals.h"

#include <csignal>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t endSignal = 0;

void noteEndSignal(int signal) { endSignal = signal; }
} // namespace

void catchEndSignals() {
    std::signal(SIGINT, noteEndSignal);
    std::signal(SIGTERM, noteEndSignal);
    std::signal(SIGHUP, noteEndSignal);
}

int caughtEndSignal() { return endSignal; }

void endOnCaughtSignal() {
    if (endSignal != 0) {
        std::exit(128 + endSignal);
    }
}
