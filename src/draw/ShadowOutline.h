#pragma once
// The outline of a sphere's shadow: a shadow is one flat colour, so the sphere flattened onto the
// board covers exactly the convex polygon of its flattened vertices. Drawn from the very vertices
// of the sphere's display list, the polygon covers the same pixels with a few dozen triangles
// where the flattened sphere needs hundreds.

#include "math/Vector3d.h"

#include <vector>

class ShadowOutline {
public:
    /// The outline of drawSphere(radius, level) placed at centre and turned by heading degrees
    /// about z, flattened by the column-major matrix m. Empty (not drawable) when a flattened
    /// vertex has no finite image, and also made for no sphere (so that the next call tries
    /// again) when the vertices cannot be read back.
    static ShadowOutline of(const Vector3d& centre, double heading, double radius, int level, const float* m);

    /// Whether it was made for this sphere.
    bool madeFor(const Vector3d& centre_, double heading_, double radius_, int level_) const {
        return level == level_ && radius == radius_ && heading == heading_ && centre.x == centre_.x &&
               centre.y == centre_.y && centre.z == centre_.z;
    }

    /// Whether there is a polygon to draw.
    bool drawable() const { return vertices.size() >= 9; }

    /// The polygon in both windings, in the sphere's own coordinates (the caller has placed and
    /// turned it as for drawSphere), under the scale drawSphere gives its level. The winding
    /// that faces away from the eye is culled as the far half of the flattened sphere would be.
    /// With frontOnly only the counter-clockwise winding (seen from above the shadow's plane) is
    /// sent: the one that faces an eye above that plane, the other being culled whole.
    void draw(bool frontOnly = false) const;

    /// What it was made for: the level of detail, the radius, the centre and the heading.
    int level = -1;
    double radius = 0.0;
    Vector3d centre;
    double heading = 0.0;
    /// The polygon's corners, three floats each as in the sphere's display list, counter-clockwise
    /// seen from above the shadow's plane.
    std::vector<float> vertices;
};
