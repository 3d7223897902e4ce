#include "draw/OcclusionGrid.h"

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
/// Blocks across the window image of the smallest cover that is recorded by whole blocks, and
/// leaves out the quarters of blocks along its rim.
constexpr int BLOCKS_ACROSS = 8;
/// Quarters of blocks across the window image of the smallest cover that is recorded by whole
/// quarters where they are covered whole.
constexpr int QUARTERS_ACROSS = 8;

// The determinant of the 3 by 3 matrix of rows a, b, c.
double determinant(const double* a, const double* b, const double* c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// gluPerspective's form: x and y scaled alone, w = -z of the eye, and a model-view that neither
// scales nor flattens.
bool symmetricPerspective(const double* p) {
    return p[1] == 0.0 && p[3] == 0.0 && p[4] == 0.0 && p[7] == 0.0 && p[8] == 0.0 && p[9] == 0.0 &&
           p[11] == -1.0 && p[12] == 0.0 && p[13] == 0.0 && p[15] == 0.0 && p[0] > 0.0 && p[5] > 0.0;
}
} // namespace

OcclusionGrid::OcclusionGrid(const ViewVolume& view_, int depthBits) { reset(view_, depthBits); }

void OcclusionGrid::reset(const ViewVolume& view_, int depthBits) {
    view = view_;
    isActive = false;
    clearTouched();
    const double* p = view.projection;
    if (!symmetricPerspective(p) || std::fabs(view.unit - 1.0) > 1e-6 || view.viewport[2] <= 0 ||
        view.viewport[3] <= 0 || depthBits <= 0) {
        return;
    }
    nearPlane = p[14] / (p[10] - 1.0);
    farPlane = p[14] / (p[10] + 1.0);
    if (!(nearPlane > 0.0) || !(farPlane > nearPlane)) {
        return;
    }
    measurePixels();
    // The window depth of a point at view depth w is f (w - n) / ((f - n) w): two points on one
    // ray at distances t1 < t2, at view depths k t1 and k t2 (k at most 1), differ in depth by
    // f n / (f - n) (1 / t1 - 1 / t2) / k, at least f n / (f - n) (1 / t1 - 1 / t2).
    const double step = std::ldexp(1.0, -std::min(depthBits, 52));
    inverseMargin = DEPTH_STEPS * step * (farPlane - nearPlane) / (farPlane * nearPlane);
    isActive = findEye();
}

void OcclusionGrid::measurePixels() {
    const double* p = view.projection;
    for (int axis = 0; axis < 2; ++axis) {
        const int pixels = view.viewport[2 + axis];
        focal[axis] = 0.5 * pixels * p[5 * axis];
        tangents[axis].resize(static_cast<std::size_t>(pixels));
        for (int k = 0; k < pixels; ++k) {
            tangents[axis][static_cast<std::size_t>(k)] = ((k + 0.5) / (0.5 * pixels) - 1.0) / p[5 * axis];
        }
    }
}

bool OcclusionGrid::findEye() {
    // The eye in model coordinates: the point whose eye coordinates are all 0.
    const double* p = view.projection;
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
        return false;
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
    return true;
}

void OcclusionGrid::clearTouched() {
    const int newColumns = std::max(0, (view.viewport[2] + CELL - 1) / CELL);
    const int newRows = std::max(0, (view.viewport[3] + CELL - 1) / CELL);
    constexpr float UNCOVERED = std::numeric_limits<float>::infinity();
    if (newColumns != columns || newRows != rows) {
        columns = newColumns;
        rows = newRows;
        blockColumns = (columns + BLOCK - 1) / BLOCK;
        blockRows = (rows + BLOCK - 1) / BLOCK;
        hiddenBeyond.assign(static_cast<std::size_t>(columns) * rows, UNCOVERED);
        blockHiddenBeyond.assign(static_cast<std::size_t>(blockColumns) * blockRows, UNCOVERED);
    } else {
        // Only the blocks that covers have reached need clearing.
        for (int by = touched[1]; by <= touched[3]; ++by) {
            float* blocks = &blockHiddenBeyond[static_cast<std::size_t>(by) * blockColumns];
            std::fill(blocks + touched[0], blocks + touched[2] + 1, UNCOVERED);
            for (int y = BLOCK * by; y < std::min(rows, BLOCK * by + BLOCK); ++y) {
                float* cells = &hiddenBeyond[static_cast<std::size_t>(y) * columns];
                std::fill(cells + BLOCK * touched[0], cells + std::min(columns, BLOCK * touched[2] + BLOCK),
                          UNCOVERED);
            }
        }
    }
    touched[0] = blockColumns;
    touched[1] = blockRows;
    touched[2] = -1;
    touched[3] = -1;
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
    const int cx0 = x0 / CELL;
    const int cy0 = y0 / CELL;
    const int cx1 = x1 / CELL;
    const int cy1 = y1 / CELL;
    // Block by block: a block that hides it hides each of its cells; else each cell must.
    for (int by = cy0 / BLOCK; by <= cy1 / BLOCK; ++by) {
        for (int bx = cx0 / BLOCK; bx <= cx1 / BLOCK; ++bx) {
            if (blockHiddenBeyond[static_cast<std::size_t>(by) * blockColumns + bx] < within) {
                continue;
            }
            const int yEnd = std::min(cy1, BLOCK * by + BLOCK - 1);
            const int xEnd = std::min(cx1, BLOCK * bx + BLOCK - 1);
            for (int y = std::max(cy0, BLOCK * by); y <= yEnd; ++y) {
                const float* cell = &hiddenBeyond[static_cast<std::size_t>(y) * columns];
                for (int x = std::max(cx0, BLOCK * bx); x <= xEnd; ++x) {
                    if (!(cell[x] < within)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

namespace {
// The bound on a cover's distance (positive), rounded up to a float so that it never claims more.
float roundedUp(double distance) {
    // A float holds a distance within a part in 2^24 of it: a part in a million more is above it.
    constexpr double UP = 1.0 + 1e-6;
    return static_cast<float>(distance * UP);
}
} // namespace

/// What add works out once for a cover: where its centre lies from the eye, its core, the slack
/// of the rays for the rounding of its image, and the pixels and cells that its image may fill.
struct OcclusionGrid::Cover {
    /// The centre's eye coordinates and its distance from the eye.
    Vector3d e;
    double distance = 0.0;
    /// The core's radius and its square.
    double core = 0.0;
    double core2 = 0.0;
    /// How far a ray may be turned from the centre by the rounding of the image, at the centre's
    /// distance.
    double slack = 0.0;
    /// The distance within which a pixel's ray counts as meeting the core, and its square.
    double hit = 0.0;
    double hit2 = 0.0;
    /// The distance of the core's nearest point: a cell already hidden nearer gains nothing.
    double nearestFront = 0.0;
    /// The pixels (viewport-relative, both ends included) and the cells the image may fill.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int cx0 = 0;
    int cy0 = 0;
    int cx1 = 0;
    int cy1 = 0;
    /// Whether the cover is recorded by whole blocks, and by quarters of blocks.
    bool byBlocks = false;
    bool byQuarters = false;
};

bool OcclusionGrid::coverOf(const Vector3d& centre, double radius, int level, Cover& cover) const {
    const double w = view.depth(centre);
    if (!isActive || level < 0 || level >= DETAIL_LEVELS || !(w - radius > nearPlane) ||
        !(w + radius < farPlane)) {
        return false;
    }
    cover.e = eyeCoordinates(centre);
    cover.distance = cover.e.length();
    cover.core = CORE[level] * radius;
    // A shift of the image by PIXEL_SLACK turns a ray by at most that over the focal length, which
    // moves it at most this far from the centre at the centre's distance.
    cover.slack = cover.distance * PIXEL_SLACK / std::min(focal[0], focal[1]);
    cover.hit = cover.core - cover.slack;
    const Vector3d& e = cover.e;
    if (!(cover.hit > 0.0) ||
        !pixelSpan(e.x, e.z, cover.hit, focal[0], 0.5 * view.viewport[2], cover.x0, cover.x1) ||
        !pixelSpan(e.y, e.z, cover.hit, focal[1], 0.5 * view.viewport[3], cover.y0, cover.y1)) {
        return false;
    }
    cover.x0 = std::max(cover.x0, 0);
    cover.y0 = std::max(cover.y0, 0);
    cover.x1 = std::min(cover.x1, view.viewport[2] - 1);
    cover.y1 = std::min(cover.y1, view.viewport[3] - 1);
    if (cover.x0 > cover.x1 || cover.y0 > cover.y1) {
        return false;
    }
    cover.hit2 = cover.hit * cover.hit;
    cover.core2 = cover.core * cover.core;
    cover.cx0 = cover.x0 / CELL;
    cover.cy0 = cover.y0 / CELL;
    cover.cx1 = cover.x1 / CELL;
    cover.cy1 = cover.y1 / CELL;
    cover.nearestFront = cover.distance - cover.core;
    // Whole blocks are recorded only for a cover many blocks wide: a block's distance is that of
    // its farthest ray, which for a smaller cover lies far behind the front of most of its cells.
    const int across = std::min(cover.x1 - cover.x0, cover.y1 - cover.y0);
    cover.byBlocks = across >= BLOCKS_ACROSS * BLOCK * CELL;
    cover.byQuarters = across >= QUARTERS_ACROSS * (BLOCK / 2) * CELL;
    return true;
}

double OcclusionGrid::offCentre2(const Cover& cover, int px, int py) const {
    // The ray u = (tan x, tan y, 1) of a pixel centre passes |u x e| / |u| from the centre.
    const Vector3d& e = cover.e;
    const double tx = pixelTangent(0, px);
    const double ty = pixelTangent(1, py);
    const double a = ty * e.z - e.y;
    const double b = e.x - tx * e.z;
    const double c = tx * e.y - ty * e.x;
    return (a * a + b * b + c * c) / (tx * tx + ty * ty + 1.0);
}

double OcclusionGrid::farthestCorner2(const Cover& cover, int left, int bottom, int right, int top) const {
    // The pixel centres whose rays pass within a given distance of the centre, short of the
    // plane of the eye, fill an ellipse, which is convex: the rays of a rectangle of pixels all
    // pass within the distance of its farthest corner. The farthest of the four, or the first
    // found beyond hit.
    const int xs[4] = {left, right, left, right};
    const int ys[4] = {bottom, bottom, top, top};
    double farthest = 0.0;
    for (int k = 0; k < 4 && farthest <= cover.hit2; ++k) {
        farthest = std::max(farthest, offCentre2(cover, xs[k], ys[k]));
    }
    return farthest;
}

float OcclusionGrid::frontWithin(const Cover& cover, double farthest2) {
    // Every ray of a rectangle, turned by the slack, passes within h of the centre, where h^2 <=
    // farthest + 2 core slack + slack^2 (at most the core), and meets the core first at
    // sqrt(d^2 - h^2) - sqrt(core^2 - h^2), at most d - h^2 / (2 d) - (core^2 - h^2) / core (by
    // sqrt(1 - x) <= 1 - x / 2 and sqrt(x) >= x / core for x up to core^2), which grows with h.
    const double core = cover.core;
    const double slack = cover.slack;
    const double h2 = std::min(cover.core2, farthest2 + 2.0 * core * slack + slack * slack);
    return roundedUp(cover.distance - h2 / (2.0 * cover.distance) - (cover.core2 - h2) / core);
}

void OcclusionGrid::spanParts(const Cover& cover, int axis, int firstCell, int lastCell,
                              std::vector<PixelPart>& parts) const {
    // Cell by cell, from the parts of |u x e|^2 and |u|^2 that depend on the pixel's column or on
    // its row alone.
    const Vector3d& e = cover.e;
    parts.clear();
    const int end = std::min(CELL * (lastCell + 1), view.viewport[2 + axis]);
    for (int k = CELL * firstCell; k < end; ++k) {
        const double t = pixelTangent(axis, k);
        // Along x: (e.x - t e.z)^2 and t e.y; along y: (t e.z - e.y)^2 and t e.x.
        const double along = axis == 0 ? e.x - t * e.z : t * e.z - e.y;
        parts.push_back({along * along, t * (axis == 0 ? e.y : e.x), t * t});
    }
}

double OcclusionGrid::cellFarthest2(const Cover& cover, int cx, int cy) const {
    // The farthest is at most the largest |u x e|^2 over the least |u|^2 of the cell.
    const std::size_t i0 = static_cast<std::size_t>(CELL * (cx - cover.cx0));
    const std::size_t j0 = static_cast<std::size_t>(CELL * (cy - cover.cy0));
    const std::size_t i1 = std::min(i0 + CELL, columnParts.size());
    const std::size_t j1 = std::min(j0 + CELL, rowParts.size());
    double largest = 0.0;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t j = j0; j < j1; ++j) {
        const PixelPart& row = rowParts[j];
        for (std::size_t i = i0; i < i1; ++i) {
            const PixelPart& column = columnParts[i];
            const double c = column.cross - row.cross;
            largest = std::max(largest, row.square + column.square + c * c);
            least = std::min(least, column.tangent2 + row.tangent2);
        }
    }
    return largest / (least + 1.0);
}

// The steps of a cover run per block, quarter and cell, for thousands of spheres a frame: flattened
// into add, as one function, they cost no call each.
[[gnu::flatten]] void OcclusionGrid::add(const Vector3d& centre, double radius, int level) {
    Cover cover;
    if (!coverOf(centre, radius, level, cover)) {
        return;
    }
    spanParts(cover, 0, cover.cx0, cover.cx1, columnParts);
    spanParts(cover, 1, cover.cy0, cover.cy1, rowParts);
    for (int by = cover.cy0 / BLOCK; by <= cover.cy1 / BLOCK; ++by) {
        for (int bx = cover.cx0 / BLOCK; bx <= cover.cx1 / BLOCK; ++bx) {
            coverBlock(cover, bx, by);
        }
    }
}

void OcclusionGrid::coverBlock(const Cover& cover, int bx, int by) {
    float& block = blockHiddenBeyond[static_cast<std::size_t>(by) * blockColumns + bx];
    if (block <= cover.nearestFront) {
        return;
    }
    // A block whose every pixel sees the core is covered whole.
    const int left = BLOCK * CELL * bx;
    const int bottom = BLOCK * CELL * by;
    const int right = std::min(left + BLOCK * CELL, view.viewport[2]) - 1;
    const int top = std::min(bottom + BLOCK * CELL, view.viewport[3]) - 1;
    const double whole = cover.byBlocks ? farthestCorner2(cover, left, bottom, right, top) : cover.hit2 + 1.0;
    if (whole <= cover.hit2) {
        block = std::min(block, frontWithin(cover, whole));
        touch(bx, by);
        return;
    }
    // Else by quarters of the block (a cover a few quarters wide), or cell by cell.
    const int quarter = cover.byQuarters ? BLOCK / 2 : BLOCK;
    for (int qy = BLOCK * by; qy < BLOCK * by + BLOCK; qy += quarter) {
        for (int qx = BLOCK * bx; qx < BLOCK * bx + BLOCK; qx += quarter) {
            coverQuarter(cover, qx, qy, quarter, bx, by);
        }
    }
}

void OcclusionGrid::coverQuarter(const Cover& cover, int qx, int qy, int quarter, int bx, int by) {
    const int xa = std::max(cover.cx0, qx);
    const int ya = std::max(cover.cy0, qy);
    const int xb = std::min(cover.cx1, qx + quarter - 1);
    const int yb = std::min(cover.cy1, qy + quarter - 1);
    if (xa > xb || ya > yb) {
        return;
    }
    const double part = cover.byQuarters
                            ? farthestCorner2(cover, CELL * qx, CELL * qy,
                                              std::min(CELL * (qx + quarter), view.viewport[2]) - 1,
                                              std::min(CELL * (qy + quarter), view.viewport[3]) - 1)
                            : cover.hit2 + 1.0;
    // A cover that large loses little by leaving the quarters along its rim out.
    if (cover.byBlocks && part > cover.hit2) {
        return;
    }
    const float partFront = part <= cover.hit2 ? frontWithin(cover, part) : 0.0f;
    for (int cy = ya; cy <= yb; ++cy) {
        float* cells = &hiddenBeyond[static_cast<std::size_t>(cy) * columns];
        for (int cx = xa; cx <= xb; ++cx) {
            if (cells[cx] <= cover.nearestFront) {
                continue;
            }
            if (part <= cover.hit2) {
                cells[cx] = std::min(cells[cx], partFront);
                continue;
            }
            const double farthest = cellFarthest2(cover, cx, cy);
            if (farthest <= cover.hit2) {
                cells[cx] = std::min(cells[cx], frontWithin(cover, farthest));
            }
        }
    }
    touch(bx, by);
}

void OcclusionGrid::touch(int bx, int by) {
    touched[0] = std::min(touched[0], bx);
    touched[1] = std::min(touched[1], by);
    touched[2] = std::max(touched[2], bx);
    touched[3] = std::max(touched[3], by);
}
