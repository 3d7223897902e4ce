/*
 * Pushes and pops move top around the ring, while count bounds how far back it can go.
 */
#include "sim/step/FrameHistory.h"

void FrameHistory::push(const FrameState& state) {
    if (ring.empty()) {
        ring.resize(REWIND_CAPACITY);
    }
    ring[static_cast<size_t>(top)] = state;
    top = (top + 1) % REWIND_CAPACITY;
    if (count < REWIND_CAPACITY) {
        ++count;
    }
}

bool FrameHistory::pop(FrameState& state) {
    if (count == 0) {
        return false;
    }
    // Adding the capacity first avoids a negative index: top 0 steps back to 9999.
    top = (top + REWIND_CAPACITY - 1) % REWIND_CAPACITY;
    --count;
    state = ring[static_cast<size_t>(top)];
    return true;
}
