// A program that steps the balloon among the obstacles with the simulation's libraries alone: it
// links no GL, GLU, GLUT or X11 (no_gl_links.sh checks the binary). It drops the balloon onto the
// board of version 3 among the obstacles of the objects file and checks what the step must keep.
// Usage: sim_headless_step OBJECTS_FILE

#include "base/Utilities.h"
#include "math/Rect3d.h"
#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"
#include "sim/step/Rules.h"
#include "sim/step/Step.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
int failures = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

bool finite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s OBJECTS_FILE\n", argv[0]);
        return 2;
    }
    setVersion(3);
    World world(SKY_BOX_BOUNDS, BOARD_BOUNDS, BOARD_SQUARES, BOARD_SQUARES);
    Balloon balloon(50.0, BALLOON_START);
    ObjectSet objects;
    objects.readObjects(argv[1]);
    Camera camera(balloon.position, 315.0, 35.0, 2000.0, 30.0f, 800.0f / 600.0f, 50.0f, 100000.0f);
    double speedupFactor = 1.0;
    bool isPaused = false;
    bool overlayShown = false;
    bindStepScene(StepScene{&world, &balloon, &objects, &camera, &speedupFactor, &isPaused, &overlayShown});
    expect(objects.size() > 0, "the objects file holds obstacles");

    // Ten seconds at 60 frames a second: the balloon falls onto its start square and bounces.
    const double frame = 1.0 / 60.0;
    bool bounced = false;
    for (int i = 0; i < 600; ++i) {
        stepScene(frame);
        bounced = bounced || balloon.velocity.z > 0.0;
    }
    expect(frameNumber() == 600, "every frame is counted");
    expect(finite(balloon.position) && finite(balloon.velocity), "the balloon's motion stays finite");
    expect(insideSky(world, balloon.position), "the balloon stays inside the sky");
    expect(bounced, "the board sends the falling balloon back up");
    expect(balloon.position.z > world.ground.hi.z, "the balloon rests above the board's top");

    // Pushed into the obstacles at four times the speed, then stepped again from a kept state:
    // the same frames follow bit for bit.
    speedupFactor = 4.0;
    for (int i = 0; i < 120; ++i) {
        balloon.addImpulse(400.0, 0.0, camera.eye);
        stepScene(frame);
    }
    const FrameState kept = captureFrameState();
    for (int i = 0; i < 300; ++i) {
        stepScene(frame);
    }
    const FrameState first = captureFrameState();
    restoreFrameState(kept);
    for (int i = 0; i < 300; ++i) {
        stepScene(frame);
    }
    expect(sameFrameState(first, captureFrameState()),
           "stepping again from a kept state gives the same frames");
    expect(frameStateChecksum(first) == frameStateChecksum(captureFrameState()), "and the same checksum");

    if (failures == 0) {
        std::printf("Stepped %lld frames with no GL\n", frameNumber());
    }
    return failures == 0 ? 0 : 1;
}
