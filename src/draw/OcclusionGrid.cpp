#include "draw/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
/// A point counts as hidden only this far behind a cover: a fraction of the depth and a unit,
/// far more than the depth buffer can tell apart anywhere in view.
constexpr double RELATIVE_DEPTH_MARGIN = 0.01;
constexpr double ABSOLUTE_DEPTH_MARGIN = 1.0;
/// The core's disc in the window is taken this much smaller, in pixels, for the rounding.
constexpr double PIXEL_MARGIN = 1.0;
} // namespace

OcclusionGrid::OcclusionGrid(const ViewVolume& view_)
    : view(view_), active(false), columns(0), rows(0), nearPlane(0.0), farPlane(0.0) {
    const double* p = view.projection;
    // gluPerspective's form: no skew, w = -z of the eye, and a model-view that neither scales nor
    // flattens.
    const bool perspective = p[8] == 0.0 && p[9] == 0.0 && p[11] == -1.0 && p[15] == 0.0 && p[3] == 0.0 &&
                             p[7] == 0.0 && p[0] > 0.0 && p[5] > 0.0;
    if (!perspective || std::fabs(view.unit - 1.0) > 1e-6 || view.viewport[2] <= 0 || view.viewport[3] <= 0) {
        return;
    }
    nearPlane = p[14] / (p[10] - 1.0);
    farPlane = p[14] / (p[10] + 1.0);
    columns = (view.viewport[2] + CELL - 1) / CELL;
    rows = (view.viewport[3] + CELL - 1) / CELL;
    hiddenBeyond.assign(static_cast<std::size_t>(columns) * rows, std::numeric_limits<double>::infinity());
    active = nearPlane > 0.0 && farPlane > nearPlane;
}

bool OcclusionGrid::hides(const Vector3d& centre, double reach) const {
    if (!active) {
        return false;
    }
    const double nearest = view.depth(centre) - reach;
    int rect[4];
    const Vector3d corner(reach, reach, reach);
    if (!(nearest > 0.0) || !view.windowRect(centre - corner, centre + corner, rect) || rect[2] <= 0 ||
        rect[3] <= 0) {
        return false;
    }
    const int x0 = (rect[0] - view.viewport[0]) / CELL;
    const int y0 = (rect[1] - view.viewport[1]) / CELL;
    const int x1 = std::min(columns - 1, (rect[0] + rect[2] - 1 - view.viewport[0]) / CELL);
    const int y1 = std::min(rows - 1, (rect[1] + rect[3] - 1 - view.viewport[1]) / CELL);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double beyond = hiddenBeyond[static_cast<std::size_t>(y) * columns + x];
            if (!(beyond * (1.0 + RELATIVE_DEPTH_MARGIN) + ABSOLUTE_DEPTH_MARGIN < nearest)) {
                return false;
            }
        }
    }
    return true;
}

void OcclusionGrid::add(const Vector3d& centre, double radius) {
    const double core = CORE * radius;
    const double w = view.depth(centre);
    if (!active || !(w - radius > nearPlane) || !(w + radius < farPlane)) {
        return;
    }
    // The eye coordinates of the centre, and its window position.
    const double clipX = view.clip(0, centre);
    const double clipY = view.clip(1, centre);
    const double eyeX = clipX / view.projection[0];
    const double eyeY = clipY / view.projection[5];
    const double distance = std::sqrt(eyeX * eyeX + eyeY * eyeY + w * w);
    const double cx = view.toWindow(0, clipX / w);
    const double cy = view.toWindow(1, clipY / w);
    // Every ray within the core's angular radius (at least core / distance) of the ray to the
    // centre meets the core, and a ray that far off it lands at least the projection's pixels per
    // unit times that angle away from the centre's pixel.
    const double pixelsX = 0.5 * view.viewport[2] * view.projection[0];
    const double pixelsY = 0.5 * view.viewport[3] * view.projection[5];
    const double disc = std::min(pixelsX, pixelsY) * core / distance - PIXEL_MARGIN;
    if (!(disc > CELL)) {
        return;
    }
    const double behind = w + core;
    const int x0 = std::max(0, static_cast<int>(std::floor((cx - disc - view.viewport[0]) / CELL)));
    const int x1 = std::min(columns - 1, static_cast<int>(std::floor((cx + disc - view.viewport[0]) / CELL)));
    const int y0 = std::max(0, static_cast<int>(std::floor((cy - disc - view.viewport[1]) / CELL)));
    const int y1 = std::min(rows - 1, static_cast<int>(std::floor((cy + disc - view.viewport[1]) / CELL)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The cell is covered when its farthest corner lies within the disc.
            const double left = view.viewport[0] + x * CELL;
            const double bottom = view.viewport[1] + y * CELL;
            const double dx = std::max(std::fabs(left - cx), std::fabs(left + CELL - cx));
            const double dy = std::max(std::fabs(bottom - cy), std::fabs(bottom + CELL - cy));
            if (dx * dx + dy * dy <= disc * disc) {
                double& beyond = hiddenBeyond[static_cast<std::size_t>(y) * columns + x];
                beyond = std::min(beyond, behind);
            }
        }
    }
}
