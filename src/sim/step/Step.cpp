#include "sim/step/Step.h"

#include "base/SessionFormat.h"
#include "base/Utilities.h"
#include "scene/World.h"
#include "sim/step/FrameHistory.h"
#include "sim/step/Rules.h"

#include <cmath>
#include <cstring>

namespace {
// The step of "." before any frame has been measured, in seconds.
constexpr double FIRST_SINGLE_STEP = 1.0 / 60.0;

// What the step keeps from frame to frame besides the scene.
struct StepState {
    long long framesStepped = 0;
    // Simulated seconds that the balloon has been wholly below the board and falling; negative
    // while it is not.
    double fallenFor = -1.0;
    double lastMeasuredStep = FIRST_SINGLE_STEP;
    FrameHistory history;
};
StepState step;
StepScene bound;

// Sub-steps of at most MAX_TIME_STEP that a frame's limited step dt is cut into.
int timeSubStepCount(double dt) {
    // frameStepLimit keeps dt within a few MAX_TIME_STEP, so the count fits an int.
    return dt > MAX_TIME_STEP ? static_cast<int>(std::ceil(dt / MAX_TIME_STEP)) : 1;
}

// Collisions are resolved before the balloon moves. A frame longer than MAX_TIME_STEP (at a low
// frame cap) is cut into equal sub-steps no longer than that. The speed factor stretches the step
// that the simulation sees, not the measured one; above 1 the stretched step is cut into sub-steps
// no longer than the measured one, so that a fast animation is as stable as a normal one.
void simulate(const StepScene& scene, double dt) {
    const double speedupFactor = *scene.speedupFactor;
    const int n = subStepCount(speedupFactor) * timeSubStepCount(dt);
    const double subStep = dt * speedupFactor / n;
    Balloon& balloon = *scene.balloon;
    for (int i = 0; i < n; ++i) {
        balloon.processCollision(*scene.world, *scene.objects);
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
bool fallenThrough(const StepScene& scene, double simulated) {
    const Balloon& balloon = *scene.balloon;
    const bool below =
        balloon.position.z + balloon.radius < scene.world->ground.lo.z && balloon.velocity.z < 0.0;
    if (!fallRespawnRule || !below) {
        step.fallenFor = -1.0;
        return false;
    }
    step.fallenFor = step.fallenFor < 0.0 ? 0.0 : step.fallenFor + simulated;
    if (step.fallenFor < FALL_RESPAWN_SECONDS) {
        return false;
    }
    step.fallenFor = -1.0;
    return true;
}
} // namespace

bool fallRespawnRule = true;
void (*fellThroughHook)() = nullptr;
double frameStepLimit = MAX_TIME_STEP;

double frameStepLimitForCap(int frameRateCap) {
    // Two frame periods, so that a frame a little late at the cap is still taken whole.
    const double twoFrames = frameRateCap > 0 ? 2.0 / frameRateCap : 0.0;
    return twoFrames > MAX_TIME_STEP ? twoFrames : MAX_TIME_STEP;
}

void bindStepScene(const StepScene& scene) { bound = scene; }

const StepScene& steppedScene() {
    if (bound.world == nullptr || bound.balloon == nullptr || bound.objects == nullptr ||
        bound.camera == nullptr || bound.speedupFactor == nullptr || bound.isPaused == nullptr ||
        bound.overlayShown == nullptr) {
        error("Internal error: the frame step has no scene", true);
    }
    return bound;
}

int subStepCount(double speedup) {
    // The factor is at most MAX_SPEEDUP, so the count fits an int; NaN gives one step.
    return speedup > 1.0 ? static_cast<int>(std::ceil(speedup)) : 1;
}

FrameState captureFrameState() {
    const StepScene& scene = steppedScene();
    FrameState state;
    state.balloon = *scene.balloon;
    state.camera = *scene.camera;
    state.zoomInCount = Camera::zoomInCount;
    state.zoomOutCount = Camera::zoomOutCount;
    state.version = getVersion();
    state.speedupFactor = *scene.speedupFactor;
    state.isPaused = *scene.isPaused;
    state.overlayShown = *scene.overlayShown;
    state.frameNumber = step.framesStepped;
    state.fallenFor = step.fallenFor;
    return state;
}

void restoreFrameState(const FrameState& state) {
    const StepScene& scene = steppedScene();
    *scene.balloon = state.balloon;
    *scene.camera = state.camera;
    Camera::zoomInCount = state.zoomInCount;
    Camera::zoomOutCount = state.zoomOutCount;
    setVersion(state.version);
    *scene.speedupFactor = state.speedupFactor;
    *scene.isPaused = state.isPaused;
    *scene.overlayShown = state.overlayShown;
    step.framesStepped = state.frameNumber;
    step.fallenFor = state.fallenFor;
}

bool sameFrameState(const FrameState& a, const FrameState& b) {
    return a.overlayShown == b.overlayShown && stateBytes(a) == stateBytes(b);
}

std::uint32_t frameStateChecksum(const FrameState& state) {
    const std::string bytes = stateBytes(state);
    return sessionCrc(bytes.data(), bytes.size());
}

void stepScene(double measuredStep) {
    const StepScene& scene = steppedScene();
    Balloon& balloon = *scene.balloon;
    step.lastMeasuredStep = measuredStep;
    const double dt = measuredStep > frameStepLimit ? frameStepLimit : measuredStep;
    bool fell = false;
    if (!*scene.isPaused) {
        step.history.push(captureFrameState());
        simulate(scene, dt);
        ++step.framesStepped;
        fell = fallenThrough(scene, dt * *scene.speedupFactor);
    }
    // A balloon that has left the sky box (pushed far away) or is caught inside the solid board
    // would never come back into view, nor one fallen below the board: it starts over.
    if (fell || !insideSky(*scene.world, balloon.position) ||
        insideSolidBoard(*scene.world, balloon.position)) {
        respawnBalloon(balloon);
        step.fallenFor = -1.0;
    }
    if (fell && fellThroughHook != nullptr) {
        fellThroughHook();
    }

    // The camera orbits the point where the balloon would rest on the ground below it.
    Vector3d orbitCenter = balloon.position;
    orbitCenter.z = balloon.radius;
    scene.camera->setTarget(balloon.position, orbitCenter);
    scene.camera->updateEye(dt);
}

long long frameNumber() { return step.framesStepped; }

double singleStep() { return step.lastMeasuredStep; }

void stepOneFrame() {
    bool& isPaused = *steppedScene().isPaused;
    const bool paused = isPaused;
    isPaused = false;
    stepScene(step.lastMeasuredStep);
    isPaused = paused;
}

bool stepBackOneFrame() {
    FrameState earlier;
    if (!step.history.pop(earlier)) {
        return false;
    }
    // Pausing and the help text are the viewer's, not the frame's: going back keeps them.
    const StepScene& scene = steppedScene();
    earlier.isPaused = *scene.isPaused;
    earlier.overlayShown = *scene.overlayShown;
    restoreFrameState(earlier);
    return true;
}

int framesKept() { return step.history.size(); }

void clearFrameHistory() {
    step.history.clear();
    step.lastMeasuredStep = FIRST_SINGLE_STEP;
}

void resetStepState() {
    clearFrameHistory();
    step.framesStepped = 0;
    step.fallenFor = -1.0;
}
