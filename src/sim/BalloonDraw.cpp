// The drawing half of Balloon: the translucent body with its shell, and in version 1 its own flat
// shadow.
#include "sim/Balloon.h"

#include "base/Utilities.h"
#include "draw/Shapes.h"
#include "math/RGBAcolor.h"
#include "render/Renderer.h"

#include <algorithm>

namespace {
const RGBAcolor BALLOON_COLOR(1.0f, 0.0f, 1.0f, 0.4f);
const RGBAcolor SHADOW_COLOR(0.12f, 0.12f, 0.12f, 1.0f);

/// Height of the version-1 shadow disc above the board, world units.
constexpr float SHADOW_HEIGHT = 2.0f;
} // namespace

void Balloon::draw() const {
    const Renderer& r = renderer();
    r.pushMatrix();
    r.translate(static_cast<float>(position.x), static_cast<float>(position.y),
                static_cast<float>(position.z));
    if (getVersion() > 2) {
        // Renormalising can leave the scalar part an ulp beyond 1, where the arc cosine of the
        // angle is undefined; the rotation it stands for is then the identity.
        Quaternion turn = orientation;
        turn.s = std::clamp(turn.s, -1.0, 1.0);
        const Vector3d axis = turn.getAxis();
        r.rotate(static_cast<float>(turn.getAngle()), static_cast<float>(axis.x), static_cast<float>(axis.y),
                 static_cast<float>(axis.z));
    }
    // From version 3 the faceted shell turns with the body and makes the spin visible.
    drawShelledSphere(radius);
    r.popMatrix();

    if (getVersion() <= 1) {
        // Without the stencil shadows the balloon casts a flat disc of its own straight below,
        // just above the board whatever its height.
        r.pushMatrix();
        r.disable(Capability::Lighting);
        r.color(SHADOW_COLOR.rgba[0], SHADOW_COLOR.rgba[1], SHADOW_COLOR.rgba[2], SHADOW_COLOR.rgba[3]);
        r.translate(static_cast<float>(position.x), static_cast<float>(position.y), SHADOW_HEIGHT);
        r.scale(1.0f, 1.0f, 0.0f);
        drawSphere(radius);
        r.enable(Capability::Lighting);
        r.popMatrix();
    }
}

void Balloon::render() const {
    setSurfaceMaterial(BALLOON_COLOR);
    draw();
}
