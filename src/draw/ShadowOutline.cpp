/*
 * Flattens a sphere's mesh through a matrix and keeps just the vertices on the convex hull of the
 * result, to be drawn as a triangle fan. The hull is found in flattened double coordinates, but
 * each point carries its index into the mesh, so what is stored are the mesh's own unflattened
 * floats. Drawing therefore relies on the caller's current matrices to place, turn and flatten
 * them. The matrix is not among what madeFor compares, so kept outlines must be dropped when it
 * changes.
 */
#include "draw/ShadowOutline.h"

#include "math/Angles.h"
#include "math/Matrix4.h"
#include "draw/Shapes.h"

#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

struct FlatPoint {
    double x;
    double y;
    /// Index of the vertex (in threes of floats).
    std::size_t vertex;
};

// Positive when o, a, b turn left, negative when they turn right, zero when they are collinear or
// two coincide.
double cross(const FlatPoint& o, const FlatPoint& a, const FlatPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull counter-clockwise (monotone chain); points on an edge are left out.
std::vector<FlatPoint> convexHull(std::vector<FlatPoint> points) {
    std::sort(points.begin(), points.end(),
              [](const FlatPoint& a, const FlatPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    std::vector<FlatPoint> hull(2 * points.size());
    std::size_t k = 0;
    for (const FlatPoint& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) {
            --k;
        }
        hull[k++] = p;
    }
    // The upper chain may not pop the lower chain's last point. For the unit square the lower
    // chain ends with k = 3, so popping needs k >= 4.
    const std::size_t lower = k + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again; that repeat is dropped (5 entries become 4
    // for the square).
    hull.resize(k - 1);
    return hull;
}

} // namespace

ShadowOutline ShadowOutline::of(const Vector3d& centre, double heading, double radius, int level,
                                const float* m) {
    ShadowOutline outline;
    outline.level = level;
    outline.radius = radius;
    outline.centre = centre;
    outline.heading = heading;
    const std::vector<float> mesh = sphereVertices(radius, level);
    if (mesh.empty()) {
        // Not read back (in feedback mode, say): made for nothing, so that it is tried again.
        outline.level = -1;
        return outline;
    }
    const double scale = sphereListScale(radius, level);
    const double c = std::cos(toRadians(heading));
    const double s = std::sin(toRadians(heading));
    std::vector<FlatPoint> flat;
    flat.reserve(mesh.size() / 3);
    for (std::size_t v = 0; v + 2 < mesh.size(); v += 3) {
        // Placed and turned as the sphere is drawn, then flattened.
        const double x = scale * mesh[v];
        const double y = scale * mesh[v + 1];
        const double z = scale * mesh[v + 2];
        double image[4];
        transformPoint(m, centre.x + c * x - s * y, centre.y + s * x + c * y, centre.z + z, image);
        // Negated so that a NaN fails too. The level is already set, so madeFor still matches and
        // the empty outline is not made again.
        if (!(image[3] > 0.0)) {
            return outline;
        }
        flat.push_back({image[0] / image[3], image[1] / image[3], v});
    }
    for (const FlatPoint& corner : convexHull(flat)) {
        outline.vertices.insert(outline.vertices.end(), mesh.begin() + static_cast<long>(corner.vertex),
                                mesh.begin() + static_cast<long>(corner.vertex) + 3);
    }
    return outline;
}

void ShadowOutline::draw(bool frontOnly) const {
    const float scale = static_cast<float>(sphereListScale(radius, level));
    const std::size_t corners = vertices.size() / 3;
    const Renderer& r = renderer();
    r.pushMatrix();
    // At full detail the list holds the radius itself and is drawn unscaled.
    if (scale != 1.0f) {
        r.scale(scale, scale, scale);
    }
    const auto corner = [&](std::size_t k) {
        r.vertex(vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2]);
    };
    r.begin(MeshPrimitive::TriangleFan);
    for (std::size_t k = 0; k < corners; ++k) {
        corner(k);
    }
    r.end();
    if (!frontOnly) {
        r.begin(MeshPrimitive::TriangleFan);
        // Tests before decrementing, so the unsigned k stops after corner 0.
        for (std::size_t k = corners; k-- > 0;) {
            corner(k);
        }
        r.end();
    }
    r.popMatrix();
}
