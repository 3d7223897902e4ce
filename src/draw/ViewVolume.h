#pragma once
// The six clipping planes of the current view, in the coordinates of the current model-view matrix:
// a shape wholly beyond one of them is clipped away whole and need not be sent at all. It also
// tells how large a shape appears (in pixels), how far ahead of the eye it lies, and which window
// rectangle a box covers.

#include "math/Vector3d.h"

class ViewVolume {
public:
    /// The view volume of the renderer's current projection and model-view matrices and of its
    /// viewport.
    static ViewVolume current();

    /// True when every point within radius of centre (model coordinates) lies beyond one of the
    /// clipping planes, by a margin that covers the rounding of the vertices: such a shape draws
    /// no pixel and emits nothing in feedback mode.
    bool excludesSphere(const Vector3d& centre, double radius) const;

    /// Clip coordinate r (0 x, 1 y, 2 z, 3 w) of a point in model coordinates.
    double clip(int r, const Vector3d& point) const {
        const double* row = rows[r];
        return row[0] * point.x + row[1] * point.y + row[2] * point.z + row[3];
    }

    /// The clip-space w of a point in model coordinates: its distance ahead of the eye along the
    /// view axis in a perspective view (larger is farther).
    double depth(const Vector3d& point) const { return clip(3, point); }

    /// The window coordinate, in pixels, of a normalised device coordinate along axis 0 (x) or 1 (y).
    double toWindow(int axis, double ndc) const {
        return viewport[axis] + 0.5 * (ndc + 1.0) * viewport[axis + 2];
    }

    /// About how many pixels the radius of a sphere at centre spans in the window: radius times
    /// the viewport's pixels per unit at the centre's depth (at least that in a perspective view).
    /// Infinite when the centre lies at or behind the plane of the eye.
    double projectedRadius(const Vector3d& centre, double radius) const;

    /// The window rectangle (x, y, width, height in pixels, within the viewport) that holds every
    /// point of the box from lo to hi (model coordinates), one pixel wider on each side for the
    /// rounding of the vertices. False, with the whole viewport, when a corner of the box lies at
    /// or behind the plane of the eye.
    bool windowRect(const Vector3d& lo, const Vector3d& hi, int rect[4]) const;

    /// Plane k as a x + b y + c z + d >= 0 inside, in model coordinates.
    double planes[6][4];
    /// Rows of projection times model-view: clip coordinate r = rows[r] . (x, y, z, 1).
    double rows[4][4];
    /// The viewport: x, y, width, height in pixels.
    int viewport[4];
    /// The projection matrix (column-major).
    double projection[16];
    /// The longest unit vector of the model-view's linear part: 1 for a camera's view alone.
    double unit;
    /// Half the viewport's height times the projection's vertical scale times the longest unit
    /// vector of the model-view: pixels per model unit at a w of 1.
    double pixelsPerUnit;
};
