#include "draw/ViewVolume.h"

#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
/// The sphere tested is this much larger than the one asked about, as a fraction and in model
/// units, so that vertices rounded a little outward still count as within it.
constexpr double RELATIVE_MARGIN = 0.01;
constexpr double ABSOLUTE_MARGIN = 1.0;
} // namespace

ViewVolume ViewVolume::current() {
    // The renderer keeps the matrices beside the driver: asking costs no round trip.
    float modelViewFloats[16];
    float projectionFloats[16];
    renderer().getMatrix(MatrixStack::ModelView, modelViewFloats);
    renderer().getMatrix(MatrixStack::Projection, projectionFloats);
    double modelView[16];
    double projection[16];
    std::copy(modelViewFloats, modelViewFloats + 16, modelView);
    std::copy(projectionFloats, projectionFloats + 16, projection);
    ViewVolume volume{};
    renderer().getViewport(volume.viewport);
    // Rows of projection x model-view (column-major): clip = rows[r] . (x, y, z, 1).
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += projection[4 * k + r] * modelView[4 * c + k];
            }
            volume.rows[r][c] = sum;
        }
    }
    // Inside is -w <= x, y, z <= w: the planes w + x, w - x, w + y, w - y, w + z, w - z.
    for (int p = 0; p < 6; ++p) {
        const double sign = p % 2 == 0 ? 1.0 : -1.0;
        for (int c = 0; c < 4; ++c) {
            volume.planes[p][c] = volume.rows[3][c] + sign * volume.rows[p / 2][c];
        }
    }
    // A model unit spans at most the longest column of the model-view's linear part (the shadow
    // matrix flattens, so no determinant would do); the projection then scales y to the viewport.
    double unit = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double* col = modelView + 4 * c;
        unit = std::max(unit, std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]));
    }
    volume.pixelsPerUnit = 0.5 * volume.viewport[3] * std::fabs(projection[5]) * unit;
    volume.unit = unit;
    std::copy(projection, projection + 16, volume.projection);
    return volume;
}

bool ViewVolume::excludesSphere(const Vector3d& centre, double radius) const {
    const double reach = radius * (1.0 + RELATIVE_MARGIN) + ABSOLUTE_MARGIN;
    for (const auto& p : planes) {
        const double normal = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        const double value = p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3];
        // Every point of the sphere gives at most value + reach * normal.
        if (value + reach * normal < 0.0) {
            return true;
        }
    }
    return false;
}

double ViewVolume::projectedRadius(const Vector3d& centre, double radius) const {
    const double w = depth(centre);
    if (!(w > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    return radius * pixelsPerUnit / w;
}

bool ViewVolume::windowRect(const Vector3d& lo, const Vector3d& hi, int rect[4]) const {
    rect[0] = viewport[0];
    rect[1] = viewport[1];
    rect[2] = viewport[2];
    rect[3] = viewport[3];
    // The window x and y of each corner; the box's projection lies within their bounds.
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = xMin;
    double xMax = -xMin;
    double yMax = -xMin;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const double w = depth(p);
        // A corner near the eye's plane projects to no bounded place.
        if (!(w > 1e-6)) {
            return false;
        }
        const double x = clip(0, p) / w;
        const double y = clip(1, p) / w;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // Normalised device coordinates to window pixels, a pixel more on each side, within the viewport:
    // a box far off to one side reaches beyond any int, and an empty rectangle stays at its edge.
    const double xEnd = viewport[0] + viewport[2];
    const double yEnd = viewport[1] + viewport[3];
    const double left = std::min(xEnd, std::max<double>(viewport[0], std::floor(toWindow(0, xMin)) - 1.0));
    const double bottom = std::min(yEnd, std::max<double>(viewport[1], std::floor(toWindow(1, yMin)) - 1.0));
    const double right = std::max(left, std::min(xEnd, std::ceil(toWindow(0, xMax)) + 1.0));
    const double top = std::max(bottom, std::min(yEnd, std::ceil(toWindow(1, yMax)) + 1.0));
    rect[0] = static_cast<int>(left);
    rect[1] = static_cast<int>(bottom);
    rect[2] = std::max(0, static_cast<int>(right - left));
    rect[3] = std::max(0, static_cast<int>(top - bottom));
    return true;
}
