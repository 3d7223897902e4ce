#pragma once
// A coarse record of what the spheres drawn so far hide: the window in cells of a few pixels, each
// with the depth beyond which everything in it lies behind a sphere that covers the whole cell.
// A sphere whose window rectangle lies wholly in cells that hide its nearest point draws no
// pixel and need not be sent. Spheres drawn nearest first fill the record soonest.

#include "math/Vector3d.h"
#include "draw/ViewVolume.h"

#include <vector>

class OcclusionGrid {
public:
    /// Side of a cell, in pixels.
    static constexpr int CELL = 8;
    /// The solid core of a drawn sphere, as a fraction of its radius: every level of detail's
    /// polyhedron holds the sphere of this radius.
    static constexpr double CORE = 0.85;

    /// A grid over the viewport of view that hides nothing yet. It stays inactive (hides nothing)
    /// unless view is a camera's view alone through a symmetric perspective projection.
    explicit OcclusionGrid(const ViewVolume& view);

    /// Whether every point within reach of centre (model coordinates) lies behind the covers
    /// added so far, by a margin wider than the depth buffer's rounding.
    bool hides(const Vector3d& centre, double reach) const;

    /// Records a drawn solid sphere of radius about centre as a cover of the cells its core
    /// wholly covers; one that the near or the far plane cuts covers nothing.
    void add(const Vector3d& centre, double radius);

private:
    const ViewVolume& view;
    bool active;
    int columns;
    int rows;
    double nearPlane;
    double farPlane;
    /// Per cell: the depth (clip w) beyond which everything is hidden; infinite while uncovered.
    std::vector<double> hiddenBeyond;
};
