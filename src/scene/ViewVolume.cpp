#include "scene/ViewVolume.h"

#include <GL/gl.h>

#include <cmath>

namespace {
/// The sphere tested is this much larger than the one asked about, as a fraction and in model
/// units, so that vertices rounded a little outward still count as within it.
constexpr double RELATIVE_MARGIN = 0.01;
constexpr double ABSOLUTE_MARGIN = 1.0;
} // namespace

ViewVolume ViewVolume::current() {
    GLdouble modelView[16];
    GLdouble projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Rows of projection x model-view (column-major): clip = rows[r] . (x, y, z, 1).
    double rows[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += projection[4 * k + r] * modelView[4 * c + k];
            }
            rows[r][c] = sum;
        }
    }
    // Inside is -w <= x, y, z <= w: the planes w + x, w - x, w + y, w - y, w + z, w - z.
    ViewVolume volume{};
    for (int p = 0; p < 6; ++p) {
        const double sign = p % 2 == 0 ? 1.0 : -1.0;
        for (int c = 0; c < 4; ++c) {
            volume.planes[p][c] = rows[3][c] + sign * rows[p / 2][c];
        }
    }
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
