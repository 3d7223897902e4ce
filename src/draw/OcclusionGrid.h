#pragma once
// A record of what the spheres drawn so far hide: the window in cells of a few pixels, each with
// the distance from the eye beyond which everything seen through the cell's pixel centres lies
// behind one sphere that covers them all. A sphere or a flat box whose window rectangle lies
// wholly in cells that hide its nearest point draws no pixel and need not be sent. Spheres drawn
// nearest first fill the record soonest.

#include "math/Vector3d.h"
#include "draw/Shapes.h"
#include "draw/ViewVolume.h"

#include <vector>

class OcclusionGrid {
public:
    /// Side of a cell, in pixels.
    static constexpr int CELL = 2;
    /// Side of a block, in cells: a cover that fills a whole block is recorded for the block alone.
    static constexpr int BLOCK = 8;
    /// The solid core of a sphere drawn at each level of detail, as a fraction of its radius: the
    /// polyhedron of that level holds the sphere of this radius (its inscribed sphere, of 0.9902,
    /// 0.9582 and 0.8784 times the radius, a little smaller for the rounding of its vertices).
    static constexpr double CORE[DETAIL_LEVELS] = {0.985, 0.955, 0.875};
    /// Steps of the depth buffer by which a point must lie behind a cover to count as hidden:
    /// far more than the rounding of the vertices' and the fragments' depths.
    static constexpr double DEPTH_STEPS = 64.0;

    /// A grid over the viewport of view that hides nothing yet, for a depth buffer of depthBits
    /// bits. It stays inactive (hides nothing) unless view is a camera's view alone through a
    /// symmetric perspective projection.
    OcclusionGrid(const ViewVolume& view, int depthBits);
    /// A grid that hides nothing, until reset.
    OcclusionGrid() = default;

    /// Starts over for view, as a new grid would, keeping the storage of the one before.
    void reset(const ViewVolume& view, int depthBits);

    /// Whether the grid can hide anything at all.
    bool active() const { return isActive; }

    /// Whether every point within reach of centre (model coordinates) lies behind the covers
    /// added so far, at every pixel it may reach, by a margin wider than the depth buffer's rounding.
    bool hides(const Vector3d& centre, double reach) const;

    /// The same for every point of the box from lo to hi (model coordinates).
    bool hidesBox(const Vector3d& lo, const Vector3d& hi) const;

    /// Records a solid sphere of radius about centre, drawn at a level of detail, as a cover of the
    /// cells its core wholly covers; one that the near or the far plane cuts covers nothing.
    void add(const Vector3d& centre, double radius, int level);

private:
    /// The eye coordinates of a point (x right, y up, z the distance ahead along the view axis).
    Vector3d eyeCoordinates(const Vector3d& point) const;
    /// Whether every cell of the pixel columns x0..x1 and rows y0..y1 (viewport-relative, both
    /// ends included, clamped) hides what lies farther from the eye than nearest.
    bool hidesPixels(int x0, int y0, int x1, int y1, double nearest) const;
    /// The tangent of the angle off the view axis, along x or y, of the centre of pixel column
    /// or row k (viewport-relative).
    double pixelTangent(int axis, int k) const;

    /// What one pixel column or row contributes to the distance of its pixels' rays from a cover's
    /// centre, and its tangent squared.
    struct PixelPart {
        double square;
        double cross;
        double tangent2;
    };

    /// What add works out once for a cover (OcclusionGrid.cpp).
    struct Cover;

    /// The focal lengths and the pixels' tangents of view's viewport.
    void measurePixels();
    /// Finds the eye in model coordinates and returns true; false when view's model-view is not
    /// rigid.
    bool findEye();

    /// The cover of a sphere of radius about centre at a level of detail; false when it covers
    /// nothing (cut by the near or far plane, or too small to hide a pixel centre).
    bool coverOf(const Vector3d& centre, double radius, int level, Cover& cover) const;
    /// The square of the distance from the cover's centre of the ray of pixel (px, py).
    double offCentre2(const Cover& cover, int px, int py) const;
    /// The square of the distance from the cover's centre of the farthest ray of the rectangle of
    /// pixels from (left, bottom) to (right, top), or of the first found beyond the cover's reach.
    double farthestCorner2(const Cover& cover, int left, int bottom, int right, int top) const;
    /// The distance beyond which the core hides what rays passing within sqrt(farthest2) of its
    /// centre see, rounded up.
    static float frontWithin(const Cover& cover, double farthest2);
    /// The parts of the pixel columns (axis 0) or rows (axis 1) of cells firstCell..lastCell.
    void spanParts(const Cover& cover, int axis, int firstCell, int lastCell,
                   std::vector<PixelPart>& parts) const;
    /// The square of the distance from the cover's centre of the farthest ray of cell (cx, cy),
    /// bounded from the parts of its columns and rows.
    double cellFarthest2(const Cover& cover, int cx, int cy) const;
    /// Records the cover in block (bx, by): whole, or by quarters, or cell by cell.
    void coverBlock(const Cover& cover, int bx, int by);
    /// Records the cover in the quarter of block (bx, by) whose first cell is (qx, qy), quarter
    /// cells on a side: whole, or cell by cell.
    void coverQuarter(const Cover& cover, int qx, int qy, int quarter, int bx, int by);

    /// Marks every cell and block uncovered, sized for the viewport of view.
    void clearTouched();
    /// Widens the touched blocks to hold block (bx, by).
    void touch(int bx, int by);

    ViewVolume view{};
    bool isActive = false;
    int columns = 0;
    int rows = 0;
    int blockColumns = 0;
    int blockRows = 0;
    double nearPlane = 0.0;
    double farPlane = 0.0;
    /// Pixels per unit of tangent along x and y (the focal lengths in pixels).
    double focal[2] = {0.0, 0.0};
    /// The least difference of inverse distances (1 / eye units) that the depth buffer tells
    /// apart with DEPTH_STEPS to spare anywhere along one ray.
    double inverseMargin = 0.0;
    /// The eye in model coordinates.
    Vector3d eye;
    /// Tangent of the angle off the view axis of each pixel column's and row's centre.
    std::vector<double> tangents[2];
    /// Per cell: the distance from the eye beyond which everything is hidden, rounded up;
    /// infinite while uncovered.
    std::vector<float> hiddenBeyond;
    /// The same per block, for covers that fill whole blocks; a cell is hidden beyond the nearer
    /// of its own distance and its block's.
    std::vector<float> blockHiddenBeyond;
    /// The blocks that covers have reached since the last clearing: first column and row, last
    /// column and row.
    int touched[4] = {0, 0, -1, -1};
    /// Scratch of add, kept from call to call: the parts of the columns and rows of a cover.
    std::vector<PixelPart> columnParts;
    std::vector<PixelPart> rowParts;
};
