#pragma once
// Giving the machine back the time a call does not need: a desktop program sleeps; in the
// browser nothing may block the page, and the browser's next frame callback comes when it comes.

#include <chrono>

/// Gives back up to duration: sleeps on the desktop, returns at once in the browser.
void restFor(std::chrono::steady_clock::duration duration);

/// Gives back the time until due: sleeps until then on the desktop, returns at once in the browser.
void restUntil(std::chrono::steady_clock::time_point due);

/// Whether this build replays recordings of format version 1, whose frames were stepped with the
/// C library's own sines and cosines: the desktop programs do; the browser's, whose C library
/// gives other results for a few arguments in a hundred, would diverge and refuses them.
bool replaysLibraryMathRecordings();
