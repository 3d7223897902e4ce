#pragma once
// What the drawing of the obstacles' shadows keeps from frame to frame: each obstacle's shadow
// outlines at every level of detail, the flattening they were made for, each shadow's bounding
// box, and when the last drawing began. The drawing side owns it; the obstacles know none of it.

#include "draw/ShadowOutline.h"
#include "draw/Shapes.h"
#include "math/Vector3d.h"

#include <array>
#include <chrono>
#include <vector>

/// Milliseconds a frame may spend making shadow outlines.
constexpr double OUTLINE_BUDGET_MS = 4.0;

struct ShadowCache {
    /// The shadow outline of each obstacle at each level of detail, made for matrix.
    std::vector<std::array<ShadowOutline, DETAIL_LEVELS>> outlines;
    /// The flattening (column-major) that the outlines and boxes were made for.
    std::vector<float> matrix;
    /// The bounding box of each obstacle's flattened shadow (low and high corners) under matrix.
    std::vector<std::array<Vector3d, 2>> boxes;
    /// When the last drawing of the shadows began.
    std::chrono::steady_clock::time_point lastCall;
};
