// One simulation frame, as the idle step runs it: the balloon's collisions with the board and the
// obstacles, then its motion step, in the running program's world with its objects file. Beside
// it, the least such a frame can cost: the same hundred box tests and the integration, written
// as plainly as possible. And a whole frame of the frame loop's own step at the highest speed
// factor, which runs the simulation as a thousand sub-steps.

#include "app/FrameLoop.h"
#include "app/input/Input.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"
#include "math/Rect3d.h"
#include "math/Vector3d.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

/// One frame at 60 frames per second, in seconds.
constexpr double FRAME_DT = 1.0 / 60.0;
/// Frames simulated before timing: the balloon falls from its start and comes to rest on its tile.
constexpr int SETTLE_FRAMES = 600;

const World& standardWorld() {
    static const World world(Rect3d(Vector3d(-10000, -10000, -10000), Vector3d(10000, 10000, 10000)),
                             Rect3d(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0)), 10, 10);
    return world;
}

ObjectSet& standardObjects() {
    static ObjectSet objects;
    static bool loaded = false;
    if (!loaded) {
        objects.readObjects(NIMBREL_SOURCE_DIR "/Resources/objects.txt");
        loaded = true;
    }
    return objects;
}

void BM_SimStep(benchmark::State& state) {
    setVersion(static_cast<int>(state.range(0)));
    const World& world = standardWorld();
    ObjectSet& objects = standardObjects();
    Balloon balloon(50.0, Vector3d(250, -1750, 500));
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        balloon.processCollision(world, objects);
        balloon.updateState(FRAME_DT);
    }
    for (auto _ : state) {
        balloon.processCollision(world, objects);
        balloon.updateState(FRAME_DT);
        benchmark::DoNotOptimize(balloon.position);
        benchmark::DoNotOptimize(balloon.velocity);
    }
}
BENCHMARK(BM_SimStep)->Arg(1)->Arg(2)->Arg(3)->MinTime(0.05)->UseRealTime();

/// The frame loop's step for one frame at 60 frames per second and the speed factor MAX_SPEEDUP,
/// with the balloon at rest on its start tile: a thousand sub-steps of collisions and motion, then
/// the sky test and the camera, on the program's own scene objects.
void BM_SimFrameAtMaxSpeed(benchmark::State& state) {
    setVersion(static_cast<int>(state.range(0)));
    bindStepScene(sceneGlobals());
    static bool loaded = false;
    if (!loaded) {
        objects.readObjects(NIMBREL_SOURCE_DIR "/Resources/objects.txt");
        loaded = true;
    }
    balloon = Balloon(50.0, BALLOON_START);
    camera = Camera(balloon.position, 315.0, 35.0, 2000.0, 30.0f, 800.0f / 600.0f, 50.0f, 100000.0f);
    speedupFactor = 1.0;
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        stepScene(FRAME_DT);
    }
    speedupFactor = MAX_SPEEDUP;
    for (auto _ : state) {
        stepScene(FRAME_DT);
        benchmark::DoNotOptimize(balloon.position);
        benchmark::DoNotOptimize(camera.eye);
    }
    speedupFactor = 1.0;
}
BENCHMARK(BM_SimFrameAtMaxSpeed)->Arg(1)->Arg(3)->MinTime(0.2)->UseRealTime();

/// The board's 100 cells as corner arrays, one array per coordinate, so that the distance tests
/// run as straight-line arithmetic over all boxes.
struct PlainBoard {
    static constexpr int N = 100;
    double lo[3][N];
    double hi[3][N];
};

/// The floor of a frame: the closest-point distance from the balloon's centre to each of the
/// board's 100 cells, the response at a contact, and the motion step with its limits.
void BM_SimLimit(benchmark::State& state) {
    PlainBoard board;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const int n = 10 * i + j;
            board.lo[0][n] = -2500 + 500.0 * i;
            board.hi[0][n] = board.lo[0][n] + 500.0;
            board.lo[1][n] = -2500 + 500.0 * j;
            board.hi[1][n] = board.lo[1][n] + 500.0;
            board.lo[2][n] = -200;
            board.hi[2][n] = 0;
        }
    }
    const double radius = 50.0;
    double p[3] = {250, -1750, 49.9};
    double v[3] = {0, 0, -1};
    double d2[PlainBoard::N];
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(v);
        double pos[3] = {p[0], p[1], p[2]};
        double vel[3] = {v[0], v[1], v[2]};
        // Squared distance to each box, with value selects (minsd and maxsd, no branches).
        for (int n = 0; n < PlainBoard::N; ++n) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                double nearest = pos[k] < board.lo[k][n] ? board.lo[k][n] : pos[k];
                nearest = nearest > board.hi[k][n] ? board.hi[k][n] : nearest;
                sum += (nearest - pos[k]) * (nearest - pos[k]);
            }
            d2[n] = sum;
        }
        // The few contacts: reverse and halve the approach along the contact direction.
        for (int n = 0; n < PlainBoard::N; ++n) {
            if (d2[n] >= radius * radius)
                continue;
            double d[3];
            for (int k = 0; k < 3; ++k) {
                double nearest = pos[k] < board.lo[k][n] ? board.lo[k][n] : pos[k];
                nearest = nearest > board.hi[k][n] ? board.hi[k][n] : nearest;
                d[k] = nearest - pos[k];
            }
            double along = (vel[0] * d[0] + vel[1] * d[1] + vel[2] * d[2]) / d2[n];
            if (along > 0)
                for (int k = 0; k < 3; ++k)
                    vel[k] -= 1.5 * along * d[k];
        }
        for (int k = 0; k < 3; ++k)
            pos[k] += FRAME_DT * vel[k];
        vel[2] -= 50.0 * FRAME_DT;
        double speed = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]);
        if (speed > 10.0 * radius)
            for (double& c : vel)
                c *= 10.0 * radius / speed;
        benchmark::DoNotOptimize(pos);
        benchmark::DoNotOptimize(vel);
    }
}
BENCHMARK(BM_SimLimit)->MinTime(0.05)->UseRealTime();

} // namespace
