#include "sim/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
/// The window image of a cover is taken this much smaller, in pixels, for the rounding of its
/// vertices' window positions (the rasteriser snaps them to a sixteenth of a pixel or finer).
constexpr double PIXEL_SLACK = 1.0 / 16.0;
/// A candidate sphere is taken this much larger, as a fraction of its reach, for the rounding of
/// its vertices.
constexpr double REACH_SLACK = 1e-5;
/// Pixels added on each side of a candidate's window rectangle, for the same rounding.
constexpr int PIXEL_MARGIN = 1;

// The determinant of the 3 by 3 matrix of rows a, b, c.
double determinant(const double* a, const double* b, const double* c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}
} // namespace

OcclusionGrid::OcclusionGrid(const ViewVolume& view_, int depthBits)
    : view(view_), isActive(false), columns(0), rows(0), nearPlane(0.0), farPlane(0.0), focal{0.0, 0.0},
      inverseMargin(0.0), eye() {
    const double* p = view.projection;
    // gluPerspective's form: x and y scaled alone, w = -z of the eye, and a model-view that
    // neither scales nor flattens.
    const bool perspective = p[1] == 0.0 && p[3] == 0.0 && p[4] == 0.0 && p[7] == 0.0 && p[8] == 0.0 &&
                             p[9] == 0.0 && p[11] == -1.0 && p[12] == 0.0 && p[13] == 0.0 && p[15] == 0.0 &&
                             p[0] > 0.0 && p[5] > 0.0;
    if (!perspective || std::fabs(view.unit - 1.0) > 1e-6 || view.viewport[2] <= 0 || view.viewport[3] <= 0 ||
        depthBits <= 0) {
        return;
    }
    nearPlane = p[14] / (p[10] - 1.0);
    farPlane = p[14] / (p[10] + 1.0);
    if (!(nearPlane > 0.0) || !(farPlane > nearPlane)) {
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const int pixels = view.viewport[2 + axis];
        focal[axis] = 0.5 * pixels * p[5 * axis];
        tangents[axis].resize(static_cast<std::size_t>(pixels));
        for (int k = 0; k < pixels; ++k) {
            tangents[axis][static_cast<std::size_t>(k)] = ((k + 0.5) / (0.5 * pixels) - 1.0) / p[5 * axis];
        }
    }
    // The window depth of a point at view depth w is f (w - n) / ((f - n) w): two points on one
    // ray at distances t1 < t2, at view depths k t1 and k t2 (k at most 1), differ in depth by
    // f n / (f - n) (1 / t1 - 1 / t2) / k, at least f n / (f - n) (1 / t1 - 1 / t2).
    const double step = std::ldexp(1.0, -std::min(depthBits, 52));
    inverseMargin = DEPTH_STEPS * step * (farPlane - nearPlane) / (farPlane * nearPlane);
    // The eye in model coordinates: the point whose eye coordinates are all 0.
    double m[3][3];
    double b[3];
    const int clipRow[3] = {0, 1, 3};
    for (int r = 0; r < 3; ++r) {
        const double scale = r < 2 ? 1.0 / p[5 * r] : 1.0;
        for (int c = 0; c < 3; ++c) {
            m[r][c] = scale * view.rows[clipRow[r]][c];
        }
        b[r] = -scale * view.rows[clipRow[r]][3];
    }
    const double det = determinant(m[0], m[1], m[2]);
    // A rigid model-view under the projection's x and y scales taken out: a determinant of 1.
    if (!(std::fabs(det) > 0.5)) {
        return;
    }
    double solved[3];
    for (int c = 0; c < 3; ++c) {
        double a[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                a[r][k] = k == c ? b[r] : m[r][k];
            }
        }
        solved[c] = determinant(a[0], a[1], a[2]) / det;
    }
    eye = Vector3d(solved[0], solved[1], solved[2]);
    columns = (view.viewport[2] + CELL - 1) / CELL;
    rows = (view.viewport[3] + CELL - 1) / CELL;
    hiddenBeyond.assign(static_cast<std::size_t>(columns) * rows, std::numeric_limits<double>::infinity());
    isActive = true;
}

Vector3d OcclusionGrid::eyeCoordinates(const Vector3d& point) const {
    return Vector3d(view.clip(0, point) / view.projection[0], view.clip(1, point) / view.projection[5],
                    view.depth(point));
}

double OcclusionGrid::pixelTangent(int axis, int k) const {
    return tangents[axis][static_cast<std::size_t>(k)];
}

namespace {
/// The pixel columns (or rows) whose centres may see a sphere of radius r about the eye point
/// e = (a along the axis, w ahead): between the tangents of the two planes through the eye that
/// touch it, turned into the viewport's pixels by focal (pixels per unit of tangent) about its
/// middle, half. False when the sphere reaches the plane of the eye.
bool pixelSpan(double a, double w, double r, double focal, double half, int& first, int& last) {
    const double denominator = w * w - r * r;
    if (!(w > r) || !(denominator > 0.0)) {
        return false;
    }
    const double spread = r * std::sqrt(a * a + denominator);
    const double lo = (a * w - spread) / denominator;
    const double hi = (a * w + spread) / denominator;
    // Pixel k's centre lies at half + focal * tangent = k + 0.5.
    first = static_cast<int>(std::ceil(half + focal * lo - 0.5));
    last = static_cast<int>(std::floor(half + focal * hi - 0.5));
    return true;
}
} // namespace

bool OcclusionGrid::hides(const Vector3d& centre, double reach) const {
    if (!isActive) {
        return false;
    }
    const Vector3d e = eyeCoordinates(centre);
    const double r = reach * (1.0 + REACH_SLACK);
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (!pixelSpan(e.x, e.z, r, focal[0], 0.5 * view.viewport[2], x0, x1) ||
        !pixelSpan(e.y, e.z, r, focal[1], 0.5 * view.viewport[3], y0, y1)) {
        return false;
    }
    return hidesPixels(x0 - PIXEL_MARGIN, y0 - PIXEL_MARGIN, x1 + PIXEL_MARGIN, y1 + PIXEL_MARGIN,
                       e.length() - r);
}

bool OcclusionGrid::hidesBox(const Vector3d& lo, const Vector3d& hi) const {
    int rect[4];
    if (!isActive || !view.windowRect(lo, hi, rect)) {
        return false;
    }
    // The nearest point of the box to the eye.
    const Vector3d nearest(std::clamp(eye.x, lo.x, hi.x), std::clamp(eye.y, lo.y, hi.y),
                           std::clamp(eye.z, lo.z, hi.z));
    const int x0 = rect[0] - view.viewport[0];
    const int y0 = rect[1] - view.viewport[1];
    return hidesPixels(x0, y0, x0 + rect[2] - 1, y0 + rect[3] - 1, Vector3d::dist(nearest, eye));
}

bool OcclusionGrid::hidesPixels(int x0, int y0, int x1, int y1, double nearest) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, view.viewport[2] - 1);
    y1 = std::min(y1, view.viewport[3] - 1);
    if (x0 > x1 || y0 > y1 || !(nearest > 0.0)) {
        return false;
    }
    // Hidden where the cover lies nearer than this, by the depth buffer's margin.
    const double within = 1.0 / (1.0 / nearest + inverseMargin);
    for (int y = y0 / CELL; y <= y1 / CELL; ++y) {
        const double* cell = &hiddenBeyond[static_cast<std::size_t>(y) * columns];
        for (int x = x0 / CELL; x <= x1 / CELL; ++x) {
            if (!(cell[x] < within)) {
                return false;
            }
        }
    }
    return true;
}

void OcclusionGrid::add(const Vector3d& centre, double radius, int level) {
    const double w = view.depth(centre);
    if (!isActive || level < 0 || level >= DETAIL_LEVELS || !(w - radius > nearPlane) ||
        !(w + radius < farPlane)) {
        return;
    }
    const Vector3d e = eyeCoordinates(centre);
    const double distance = e.length();
    const double core = CORE[level] * radius;
    // A shift of the image by PIXEL_SLACK turns a ray by at most that over the focal length, which
    // moves it at most this far from the centre at the centre's distance.
    const double slack = distance * PIXEL_SLACK / std::min(focal[0], focal[1]);
    const double hit = core - slack;
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (!(hit > 0.0) || !pixelSpan(e.x, e.z, hit, focal[0], 0.5 * view.viewport[2], x0, x1) ||
        !pixelSpan(e.y, e.z, hit, focal[1], 0.5 * view.viewport[3], y0, y1)) {
        return;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, view.viewport[2] - 1);
    y1 = std::min(y1, view.viewport[3] - 1);
    const double hit2 = hit * hit;
    for (int cy = y0 / CELL; cy <= y1 / CELL; ++cy) {
        const int py1 = std::min(CELL * cy + CELL, view.viewport[3]) - 1;
        for (int cx = x0 / CELL; cx <= x1 / CELL; ++cx) {
            const int px1 = std::min(CELL * cx + CELL, view.viewport[2]) - 1;
            // The farthest that the ray of one of the cell's pixel centres passes from the
            // centre, squared: |u x e|^2 / |u|^2 for the ray u = (tan x, tan y, 1).
            double farthest = 0.0;
            for (int py = CELL * cy; py <= py1 && farthest <= hit2; ++py) {
                const double ty = pixelTangent(1, py);
                for (int px = CELL * cx; px <= px1; ++px) {
                    const double tx = pixelTangent(0, px);
                    const double a = ty * e.z - e.y;
                    const double b = e.x - tx * e.z;
                    const double c = tx * e.y - ty * e.x;
                    farthest = std::max(farthest, (a * a + b * b + c * c) / (tx * tx + ty * ty + 1.0));
                }
            }
            if (!(farthest <= hit2)) {
                continue;
            }
            // Every ray of the cell, turned by the slack, passes within h of the centre, where
            // h^2 <= farthest + 2 core slack + slack^2 (at most the core), and meets the core first
            // at sqrt(d^2 - h^2) - sqrt(core^2 - h^2), at most d - h^2 / (2 d) - (core^2 - h^2) / core
            // (by sqrt(1 - x) <= 1 - x / 2 and sqrt(x) >= x / core for x up to core^2), which
            // grows with h.
            const double h2 = std::min(core * core, farthest + 2.0 * core * slack + slack * slack);
            const double front = distance - h2 / (2.0 * distance) - (core * core - h2) / core;
            double& beyond = hiddenBeyond[static_cast<std::size_t>(cy) * columns + cx];
            beyond = std::min(beyond, front);
        }
    }
}
