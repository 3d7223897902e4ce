// The drawing half of Object and ObjectSet: the lit spheres with their shells, nearest first and
// hidden ones left out, and their shadows with the outlines kept from frame to frame.
#include "sim/Objects.h"

#include "base/Utilities.h"
#include "math/Matrix4.h"
#include "draw/OcclusionGrid.h"
#include "draw/ShadowCache.h"
#include "draw/Shapes.h"
#include "draw/ViewVolume.h"
#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

void Object::draw() const { draw(ViewVolume::current()); }

void Object::draw(const ViewVolume& view) const {
    if (shape != ObjectShape::SPHERE) {
        error("Internal error -- Can only draw spheres", true);
    }
    // An obstacle wholly outside the view, shell included, would be clipped away whole.
    if (view.excludesSphere(position, SHELL_SCALE * radius)) {
        return;
    }
    const Renderer& r = renderer();
    r.pushMatrix();
    // Placed in float, as the graphics library takes a position in double.
    r.translate(static_cast<float>(position.x), static_cast<float>(position.y),
                static_cast<float>(position.z));
    r.rotate(static_cast<float>(heading), 0.0f, 0.0f, 1.0f);
    drawShelledSphere(radius, detailLevel(view.projectedRadius(position, radius)));
    r.popMatrix();
}

bool Object::drawShadow(const ViewVolume& view, const float* shadowMat, ShadowOutline* outlines, bool mayMake,
                        bool frontOnly) const {
    if (shape != ObjectShape::SPHERE) {
        error("Internal error -- Can only draw spheres", true);
    }
    if (view.excludesSphere(position, SHELL_SCALE * radius)) {
        return false;
    }
    const int level = detailLevel(view.projectedRadius(position, radius));
    ShadowOutline& outline = outlines[level];
    const bool make = mayMake && !outline.madeFor(position, heading, radius, level);
    if (make) {
        outline = ShadowOutline::of(position, heading, radius, level, shadowMat);
    }
    const Renderer& r = renderer();
    r.pushMatrix();
    r.translate(static_cast<float>(position.x), static_cast<float>(position.y),
                static_cast<float>(position.z));
    r.rotate(static_cast<float>(heading), 0.0f, 0.0f, 1.0f);
    if (outline.drawable() && outline.madeFor(position, heading, radius, level)) {
        outline.draw(frontOnly);
    } else {
        drawSphere(radius, level);
    }
    drawShellOf(radius);
    r.popMatrix();
    return make;
}

void Object::render() const { render(ViewVolume::current()); }

void Object::render(const ViewVolume& view) const {
    setSurfaceMaterial(color);
    draw(view);
}

namespace {
/// Most milliseconds a frame gives to shadow outlines beyond its budget, however slow it is.
constexpr double MAX_OUTLINE_SHARE_MS = 250.0;
/// Obstacles drawn between two questions whether to stop.
constexpr int STOP_CHECK_EVERY = 16;

bool stopAt(ObjectSet::StopCheck stop, std::size_t drawn) {
    return stop != nullptr && drawn % STOP_CHECK_EVERY == 0 && stop();
}
} // namespace

// The matrices do not change from one obstacle to the next: one view volume serves them all.
void ObjectSet::draw() const {
    const ViewVolume view = ViewVolume::current();
    for (const Object& object : objects) {
        object.draw(view);
    }
}

namespace {
/// The bounding box of what the column-major matrix m makes of the sphere of radius reach about
/// centre: the bounds of the images of the corners of the cube around it (the flattening is affine,
/// so the sphere's image lies within their hull), a unit wider on each side for the rounding of
/// the flattened vertices. Empty (low above high) when a corner has no finite image.
std::array<Vector3d, 2> flattenedBox(const float* m, const Vector3d& centre, double reach) {
    constexpr double BIG = std::numeric_limits<double>::max();
    constexpr double ROUNDING = 1.0;
    Vector3d lo(BIG, BIG, BIG);
    Vector3d hi(-BIG, -BIG, -BIG);
    if (!addTransformedCube(m, centre, reach, lo, hi)) {
        return {Vector3d(BIG, BIG, BIG), Vector3d(-BIG, -BIG, -BIG)};
    }
    const Vector3d margin(ROUNDING, ROUNDING, ROUNDING);
    return {lo - margin, hi + margin};
}
} // namespace

void ObjectSet::drawShadows(const float* shadowMat, ShadowCache& cache, StopCheck stop, double budgetMs,
                            const OcclusionGrid* covers, bool frontOnly) const {
    const ViewVolume view = ViewVolume::current();
    if (cache.outlines.size() != objects.size() || cache.matrix.size() != 16 ||
        !std::equal(cache.matrix.begin(), cache.matrix.end(), shadowMat)) {
        cache.outlines.assign(objects.size(), std::array<ShadowOutline, DETAIL_LEVELS>());
        cache.matrix.assign(shadowMat, shadowMat + 16);
        cache.boxes.clear();
    }
    if (covers != nullptr && covers->active() && cache.boxes.size() != objects.size()) {
        cache.boxes.clear();
        cache.boxes.reserve(objects.size());
        for (const Object& object : objects) {
            cache.boxes.push_back(flattenedBox(shadowMat, object.position, SHELL_SCALE * object.radius));
        }
    }
    const bool cull = covers != nullptr && covers->active() && cache.boxes.size() == objects.size();
    // While outlines are missing, up to half the time since the last call goes into them as well:
    // a frame then takes at most about twice as long, and a large scene gets all of them in a few
    // seconds.
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const Clock::time_point start = Clock::now();
    if (cache.lastCall != Clock::time_point()) {
        budgetMs = std::max(
            budgetMs, std::min(MAX_OUTLINE_SHARE_MS, 0.5 * Milliseconds(start - cache.lastCall).count()));
    }
    cache.lastCall = start;
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(Milliseconds(budgetMs));
    bool mayMake = true;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        if (stopAt(stop, k)) {
            return;
        }
        // A shadow behind the bodies fails the depth test at every pixel it would reach.
        const std::array<Vector3d, 2>* box = cull ? &cache.boxes[k] : nullptr;
        if (box != nullptr && (*box)[0].x <= (*box)[1].x && covers->hidesBox((*box)[0], (*box)[1])) {
            continue;
        }
        if (objects[k].drawShadow(view, shadowMat, cache.outlines[k].data(), mayMake, frontOnly)) {
            mayMake = Clock::now() < deadline;
        }
    }
}

void ObjectSet::render(StopCheck stop) const { render(ViewVolume::current(), stop); }

int ObjectSet::render(const ViewVolume& view, StopCheck stop, OcclusionGrid* covers, bool skipHidden) const {
    // Nearest first: the depth test then turns away most of what lies behind before it is shaded.
    // Ties keep the order of the file.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        order.emplace_back(view.depth(objects[k].position), k);
    }
    std::sort(order.begin(), order.end());
    std::optional<OcclusionGrid> own;
    if (covers == nullptr) {
        own.emplace(view, renderer().limits().depthBits);
    }
    OcclusionGrid& covered = covers == nullptr ? *own : *covers;
    int hidden = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (stopAt(stop, i)) {
            return hidden;
        }
        const Object& object = objects[order[i].second];
        const double reach = SHELL_SCALE * object.radius;
        if (view.excludesSphere(object.position, reach)) {
            continue;
        }
        if (skipHidden && covered.hides(object.position, reach)) {
            ++hidden;
            continue;
        }
        object.render(view);
        covered.add(object.position, object.radius,
                    detailLevel(view.projectedRadius(object.position, object.radius)));
    }
    return hidden;
}
