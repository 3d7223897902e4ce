/*
 * Rests by blocking the calling thread, which handles nothing else meanwhile.
 */
#include "app/window/Rest.h"

#include <thread>

void restFor(std::chrono::steady_clock::duration duration) { std::this_thread::sleep_for(duration); }

// A due time already past returns without sleeping.
void restUntil(std::chrono::steady_clock::time_point due) { std::this_thread::sleep_until(due); }

bool replaysLibraryMathRecordings() { return true; }
