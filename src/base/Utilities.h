#pragma once
// Version mode, millisecond clock and frame timing, and the shared diagnostics.

#include <string>

/// The current version mode: 1, 2 or 3 (0 before main sets it).
int getVersion();
/// Sets the version mode; the value is stored unchecked.
void setVersion(int v);

/// Period of the millisecond clock: it wraps to 0 every 2^20 seconds.
constexpr int MILLI_CLOCK_PERIOD = 1048576000;

/// Milliseconds from a monotonic clock: (whole seconds mod 2^20) * 1000 + milliseconds.
int getMilliCount();
/// Milliseconds elapsed since an earlier getMilliCount reading, corrected for one wrap.
int getMilliSpan(int start);
/// Milliseconds from the reading since to the reading now, both from getMilliCount, corrected for
/// one wrap.
int milliSpanBetween(int since, int now);

/// Averages frame intervals over a ring of 100 clock readings. The first 100 readings are the
/// warm-up (the mean of every interval so far), after that the mean of the last 99 intervals.
struct FrameTimer {
    static constexpr int RING = 100;
    int mtime[RING] = {};
    int curr = 0;
    int prev = 0;
    int initializing = 1;

    /// Takes the next clock reading (milliseconds) and returns the averaged step in seconds.
    double step(int reading);
};

/// The averaged frame interval in seconds; call exactly once per frame.
double getTimeStep();

/// Writes "Warning: message", or "Error: message" and ends the process with status 1 when fatal
/// (through exitAfterFatalError).
void error(const std::string& message, bool fatal);

/// Sets the function that a fatal error calls once its lines are on standard error, before the
/// process ends with status 1 (the program shows them in its window with it); nullptr for none.
void setFatalErrorHook(void (*hook)());
/// Ends the process with status 1 after a fatal error whose lines are already on standard error,
/// calling the fatal error hook first when one is set.
[[noreturn]] void exitAfterFatalError();

/// value limited to [low, high]; high >= 1e30 means no upper bound, and high wins over low.
double clamp(double value, double low, double high);
