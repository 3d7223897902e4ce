/*
 * Gives each frame-step test a fresh scene and supplies one tiny edit per listed field of a
 * captured FrameState. SetUp fills the fixture's members and hands their addresses to the step, so
 * stepping, capturing and restoring act on the same objects a test can change directly. The
 * version and the zoom counters live outside the fixture, so they have to be set by hand between
 * tests. The edits from stateChanges go to a copy of a state, which is then compared with the
 * untouched one.
 */
#include "StepFixture.h"

#include "base/Utilities.h"

#include <cstdint>
#include <cstring>

namespace steptest {

namespace {
// Obstacles near the balloon's path from its start, of radius 150 (units).
const Vector3d OBSTACLES[] = {{-350.0, -350.0, 201.0}, {-350.0, 150.0, 201.0}, {2600.0, -100.0, 201.0}};
constexpr double OBSTACLE_RADIUS = 150.0;

// Flips the lowest bit of a double.
void flip(double& value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Works for zero too: 0.0 becomes the smallest subnormal, and 1.0 becomes 1.0000000000000002.
    // A second flip gives the old value back.
    bits ^= 1;
    std::memcpy(&value, &bits, sizeof bits);
}

// The float fields take the next value up instead.
void nudge(float& value) { value *= 1.0000001f; }
} // namespace

void StepFixture::SetUp() {
    setVersion(3);
    balloon = Balloon(50.0, BALLOON_START);
    for (const Vector3d& centre : OBSTACLES) {
        objects.objects.push_back(Object(ObjectShape::SPHERE, centre, OBSTACLE_RADIUS, 2.0 * OBSTACLE_RADIUS,
                                         0.0, RGBAcolor{0.5f, 0.5f, 0.5f, 1.0f}));
    }
    // The program's start camera, four times its base distance out, in an 800 by 600 window.
    camera = Camera(balloon.position, 315.0, 35.0, 2000.0, 30.0f, 800.0f / 600.0f, 50.0f, 100000.0f);
    camera.setTrueDistance(4.0 * camera.baseDistance);
    // The counters are static, so assigning a new Camera does not reset them, and a value left by
    // an earlier test would enter the captured state.
    Camera::zoomInCount = 0;
    Camera::zoomOutCount = 0;
    bindStepScene(StepScene{&world, &balloon, &objects, &camera, &speedupFactor, &isPaused, &overlayShown});
    resetStepState();
}

void StepFixture::TearDown() {
    resetStepState();
    // Tests switch the version, and that setting would outlive the fixture.
    setVersion(3);
}

const std::vector<StateChange>& stateChanges() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The float entries multiply, so they change a field only if it is not zero.
    static const std::vector<StateChange> changes = {
        {"balloon radius", [](FrameState& s) { flip(s.balloon.radius); }},
        {"balloon position", [](FrameState& s) { flip(s.balloon.position.x); }},
        {"balloon velocity", [](FrameState& s) { flip(s.balloon.velocity.y); }},
        {"balloon orientation", [](FrameState& s) { flip(s.balloon.orientation.v.z); }},
        {"balloon orientation scalar", [](FrameState& s) { flip(s.balloon.orientation.s); }},
        {"balloon spin", [](FrameState& s) { flip(s.balloon.angularVelocity.z); }},
        {"camera centre", [](FrameState& s) { flip(s.camera.center.x); }},
        {"camera target", [](FrameState& s) { flip(s.camera.target.y); }},
        {"camera eye", [](FrameState& s) { flip(s.camera.eye.z); }},
        {"camera angle", [](FrameState& s) { flip(s.camera.angle); }},
        {"camera elevation", [](FrameState& s) { flip(s.camera.elevation); }},
        {"camera base distance", [](FrameState& s) { flip(s.camera.baseDistance); }},
        {"camera true distance", [](FrameState& s) { flip(s.camera.trueDistance); }},
        {"camera field of view", [](FrameState& s) { nudge(s.camera.fovy); }},
        {"camera aspect", [](FrameState& s) { nudge(s.camera.aspect); }},
        {"camera near plane", [](FrameState& s) { nudge(s.camera.zNear); }},
        {"camera far plane", [](FrameState& s) { nudge(s.camera.zFar); }},
        {"zoom-in counter", [](FrameState& s) { s.zoomInCount ^= 1; }},
        {"zoom-out counter", [](FrameState& s) { s.zoomOutCount ^= 1; }},
        {"version", [](FrameState& s) { s.version ^= 1; }},
        {"speed factor", [](FrameState& s) { flip(s.speedupFactor); }},
        {"pause", [](FrameState& s) { s.isPaused = !s.isPaused; }},
        {"frame number", [](FrameState& s) { s.frameNumber ^= 1; }},
    };
    return changes;
}

} // namespace steptest
