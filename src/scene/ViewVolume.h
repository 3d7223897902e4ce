#pragma once
// The six clipping planes of the current view, in the coordinates of the current model-view matrix:
// a shape wholly beyond one of them is clipped away whole and need not be sent at all.

#include "math/Vector3d.h"

class ViewVolume {
public:
    /// The view volume of the current projection and model-view matrices (needs a GL context).
    static ViewVolume current();

    /// True when every point within radius of centre (model coordinates) lies beyond one of the
    /// clipping planes, by a margin that covers the rounding of the vertices: such a shape draws
    /// no pixel and emits nothing in feedback mode.
    bool excludesSphere(const Vector3d& centre, double radius) const;

    /// Plane k as a x + b y + c z + d >= 0 inside, in model coordinates.
    double planes[6][4];
};
