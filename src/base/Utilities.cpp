#include "base/Utilities.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {
int version = 0;

// Elapsed readings are formed modulo the clock's period, so a wrap between two readings still
// gives the true (positive) difference.
int wrapCorrected(int span) { return span < 0 ? span + MILLI_CLOCK_PERIOD : span; }

} // namespace

int getVersion() { return version; }

void setVersion(int v) { version = v; }

int getMilliCount() {
    // A monotonic clock: the wall clock can jump when it is set, which would feed the simulation
    // a huge or negative step. Only the low 20 bits of the seconds are kept so the count fits an int.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const long long seconds = ms / 1000;
    return static_cast<int>((seconds & 0xFFFFF) * 1000 + ms % 1000);
}

int getMilliSpan(int start) { return milliSpanBetween(start, getMilliCount()); }

int milliSpanBetween(int since, int now) { return wrapCorrected(now - since); }

double FrameTimer::step(int reading) {
    mtime[curr] = reading;
    if (initializing != 0) {
        if (curr == 0) {
            curr = 1;
            return 0.0;
        }
        const double dt = wrapCorrected(mtime[curr] - mtime[0]) / (curr * 1000.0);
        ++curr;
        if (curr == RING) {
            initializing = 0;
            prev = 1;
            curr = 0;
        }
        return dt;
    }
    const double dt = wrapCorrected(mtime[curr] - mtime[prev]) / 99000.0;
    curr = prev;
    prev = (prev + 1) % RING;
    return dt;
}

double getTimeStep() {
    static FrameTimer timer;
    return timer.step(getMilliCount());
}

namespace {
void (*fatalErrorHook)() = nullptr;
} // namespace

void error(const std::string& message, bool fatal) {
    if (fatal) {
        std::cerr << "Error: " << message << std::endl;
        exitAfterFatalError();
    }
    std::cerr << "Warning: " << message << std::endl;
}

void setFatalErrorHook(void (*hook)()) { fatalErrorHook = hook; }

void exitAfterFatalError() {
    // The hook runs once: a fatal error met while it runs ends the process at once.
    void (*hook)() = fatalErrorHook;
    fatalErrorHook = nullptr;
    if (hook != nullptr) {
        hook();
    }
    std::exit(1);
}

double clamp(double value, double low, double high) {
    if (high < 1e30 && value > high) {
        return high;
    }
    if (value < low) {
        return low;
    }
    return value;
}
