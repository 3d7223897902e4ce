#include "app/Step.h"

#include "app/FrameHistory.h"
#include "app/Notices.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/SessionFormat.h"
#include "base/Utilities.h"

#include <cmath>
#include <cstring>

namespace {
// The step of "." before any frame has been measured, in seconds.
constexpr double FIRST_SINGLE_STEP = 1.0 / 60.0;

long long framesStepped = 0;
double fallenFor = -1.0;
double lastMeasuredStep = FIRST_SINGLE_STEP;
FrameHistory history;

// Collisions are resolved before the balloon moves. The speed factor stretches the step that the
// simulation sees, not the measured one; above 1 the stretched step is cut into sub-steps no
// longer than the measured one, so that a fast animation is as stable as a normal one.
void simulate(double dt) {
    const int n = subStepCount(speedupFactor);
    const double subStep = dt * speedupFactor / n;
    for (int i = 0; i < n; ++i) {
        balloon.processCollision(world, objects);
        balloon.updateState(subStep);
    }
}

// The fields of a state laid out one after the other, to compare and checksum: doubles and floats by
// their bits, little-endian, so the same state gives the same bytes on every machine.
class StateBytes {
public:
    void add(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        putU64(bytes, bits);
    }
    void add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        putU32(bytes, bits);
    }
    void add(const Vector3d& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(long long v) { putU64(bytes, static_cast<std::uint64_t>(v)); }
    std::string bytes;
};

// Every field of a state but overlayShown, by its bits: what the checksum covers and what two
// states must share to be the same.
std::string stateBytes(const FrameState& state) {
    StateBytes out;
    const Balloon& b = state.balloon;
    out.add(b.radius);
    out.add(b.position);
    out.add(b.velocity);
    out.add(b.orientation.s);
    out.add(b.orientation.v);
    out.add(b.angularVelocity);
    const Camera& c = state.camera;
    out.add(c.center);
    out.add(c.target);
    out.add(c.eye);
    out.add(c.angle);
    out.add(c.elevation);
    out.add(c.baseDistance);
    out.add(c.trueDistance);
    out.add(c.fovy);
    out.add(c.aspect);
    out.add(c.zNear);
    out.add(c.zFar);
    out.add(static_cast<long long>(state.zoomInCount));
    out.add(static_cast<long long>(state.zoomOutCount));
    out.add(static_cast<long long>(state.version));
    out.add(state.speedupFactor);
    out.add(static_cast<long long>(state.isPaused));
    out.add(state.frameNumber);
    // Only a balloon below the board adds its time there, so a state that was never below gives
    // the bytes of recordings made before the rule.
    if (state.fallenFor >= 0.0) {
        out.add(state.fallenFor);
    }
    return out.bytes;
}
// Below the board and falling, nothing can bring the balloon back: it is put back at its start
// once it has fallen for FALL_RESPAWN_SECONDS of simulated time (simulated, so that the speed
// factor shortens the wait as it shortens the fall). True when it was put back.
bool fallenThrough(double simulated) {
    const bool below = balloon.position.z + balloon.radius < world.ground.lo.z && balloon.velocity.z < 0.0;
    if (!fallRespawnRule || !below) {
        fallenFor = -1.0;
        return false;
    }
    fallenFor = fallenFor < 0.0 ? 0.0 : fallenFor + simulated;
    if (fallenFor < FALL_RESPAWN_SECONDS) {
        return false;
    }
    fallenFor = -1.0;
    return true;
}
} // namespace

bool fallRespawnRule = true;

int subStepCount(double speedup) {
    // The factor is at most MAX_SPEEDUP, so the count fits an int; NaN gives one step.
    return speedup > 1.0 ? static_cast<int>(std::ceil(speedup)) : 1;
}

FrameState captureFrameState() {
    FrameState state;
    state.balloon = balloon;
    state.camera = camera;
    state.zoomInCount = Camera::zoomInCount;
    state.zoomOutCount = Camera::zoomOutCount;
    state.version = getVersion();
    state.speedupFactor = speedupFactor;
    state.isPaused = isPaused;
    state.overlayShown = overlayShown;
    state.frameNumber = framesStepped;
    state.fallenFor = fallenFor;
    return state;
}

void restoreFrameState(const FrameState& state) {
    balloon = state.balloon;
    camera = state.camera;
    Camera::zoomInCount = state.zoomInCount;
    Camera::zoomOutCount = state.zoomOutCount;
    setVersion(state.version);
    speedupFactor = state.speedupFactor;
    isPaused = state.isPaused;
    overlayShown = state.overlayShown;
    framesStepped = state.frameNumber;
    fallenFor = state.fallenFor;
}

bool sameFrameState(const FrameState& a, const FrameState& b) {
    return a.overlayShown == b.overlayShown && stateBytes(a) == stateBytes(b);
}

std::uint32_t frameStateChecksum(const FrameState& state) {
    const std::string bytes = stateBytes(state);
    return sessionCrc(bytes.data(), bytes.size());
}

void stepScene(double measuredStep) {
    lastMeasuredStep = measuredStep;
    const double dt = measuredStep > MAX_TIME_STEP ? MAX_TIME_STEP : measuredStep;
    bool fell = false;
    if (!isPaused) {
        history.push(captureFrameState());
        simulate(dt);
        ++framesStepped;
        fell = fallenThrough(dt * speedupFactor);
    }
    // A balloon that has left the sky box (pushed far away, or fallen through a gap) or is caught
    // inside the solid board would never come back into view: it starts over.
    if (fell || !insideSky(balloon.position) || insideSolidBoard(balloon.position)) {
        respawnBalloon();
        fallenFor = -1.0;
    }
    if (fell) {
        postNotice(FELL_THROUGH_NOTICE);
    }

    // The camera orbits the point where the balloon would rest on the ground below it.
    Vector3d orbitCenter = balloon.position;
    orbitCenter.z = balloon.radius;
    camera.setTarget(balloon.position, orbitCenter);
    camera.updateEye(dt);
}

long long frameNumber() { return framesStepped; }

double singleStep() { return lastMeasuredStep; }

void stepOneFrame() {
    const bool paused = isPaused;
    isPaused = false;
    stepScene(lastMeasuredStep);
    isPaused = paused;
}

bool stepBackOneFrame() {
    FrameState earlier;
    if (!history.pop(earlier)) {
        return false;
    }
    // Pausing and the help text are the viewer's, not the frame's: going back keeps them.
    earlier.isPaused = isPaused;
    earlier.overlayShown = overlayShown;
    restoreFrameState(earlier);
    return true;
}

int framesKept() { return history.size(); }

void clearFrameHistory() {
    history.clear();
    lastMeasuredStep = FIRST_SINGLE_STEP;
}
