#pragma once
// The captured states of the last frames, newest on top, in a ring of fixed size: what "," steps
// back through.

#include "sim/step/Step.h"

#include <vector>

class FrameHistory {
public:
    /// States kept: 10 seconds of frames at up to 1000 frames a second. The ring is allocated
    /// whole at the first push (REWIND_CAPACITY * sizeof(FrameState) bytes) and never grows.
    static constexpr int REWIND_CAPACITY = 10000;

    /// Adds a state on top; when full, the oldest falls out.
    void push(const FrameState& state);
    /// Takes the newest state off into state; false when none is kept.
    bool pop(FrameState& state);
    /// States kept now.
    int size() const { return count; }
    /// Forgets every state (the ring's memory stays).
    void clear() { count = 0; }

private:
    std::vector<FrameState> ring;
    int top = 0; // where the next push goes
    int count = 0;
};
