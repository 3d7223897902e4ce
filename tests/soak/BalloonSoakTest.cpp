// Drives the balloon and the camera the way the input handlers and the frame loop do, with random
// input, over the standard world and obstacles for many steps, and checks after every step that
// the state stays finite and within the motion limits.

#include "app/input/Input.h"
#include "app/Scene.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"
#include "SoakChecks.h"
#include "math/Vector3d.h"
#include "scene/Camera.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"
#include "support/SceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double MAX_STEP = 0.1; // seconds, the frame loop's limit

// Places that the ordinary motion reaches only rarely, where contact directions degenerate: the
// centre of a square's box, a square's top corner, exactly one radius above a square, inside the
// board under a gap of the version-3 board, an obstacle's centre, and far below the board.
std::vector<Vector3d> awkwardPlaces(const ObjectSet& obstacles) {
    std::vector<Vector3d> places = {
        Vector3d(-2250.0, -2250.0, -100.0), Vector3d(250.0, 250.0, -100.0),
        Vector3d(-2500.0, -2500.0, 0.0),    Vector3d(0.0, 0.0, 0.0),
        Vector3d(250.0, 250.0, 50.0),       Vector3d(-2250.0, -1750.0, -100.0),
        Vector3d(-2000.0, -2000.0, 0.0),    Vector3d(2500.0, 0.0, -200.0),
        Vector3d(0.0, 0.0, -1e6),
    };
    for (int i = 0; i < obstacles.size(); ++i) {
        places.push_back(obstacles[i].position);
    }
    return places;
}

struct SoakCase {
    const char* name;
    uint64_t seed;
    /// 1 to 3 for a fixed version; 0 to switch at random as the keys 1, 2 and 3 do.
    int version;
    int steps;
    /// Chance per step of moving the balloon to one of the awkward places.
    double placeChance;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name << " (seed " << c.seed << ")"; }

class BalloonSoakTest : public ::testing::TestWithParam<SoakCase> {
protected:
    static void SetUpTestSuite() {
        if (objects.size() == 0) {
            objects.readObjects(NIMBREL_OBJECTS_FILE);
        }
    }
};

TEST_P(BalloonSoakTest, StateStaysFiniteAndWithinLimits) {
    const SoakCase& param = GetParam();
    ASSERT_GT(objects.size(), 0) << "the standard obstacles were not read";
    std::mt19937_64 rng(param.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto chance = [&](double p) { return unit(rng) < p; };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };

    const std::vector<Vector3d> places = awkwardPlaces(objects);
    const testsupport::SceneContext context;
    // The program's own balloon and camera, which the frame step advances.
    Balloon& b = balloon;
    Camera& c = camera;
    setVersion(param.version == 0 ? 3 : param.version);

    // A held key repeats: a burst gives the same input for several frames in a row.
    int burst = 0;
    int burstKind = 0;
    for (int step = 0; step < param.steps; ++step) {
        if (burst == 0 && chance(0.05)) {
            burst = 1 + pick(40);
            burstKind = pick(8);
        }
        if (burst > 0) {
            --burst;
            switch (burstKind) {
            case 0: b.addImpulse(STEER_IMPULSE, 0.0, c.eye); break;
            case 1: b.addImpulse(-STEER_IMPULSE, 0.0, c.eye); break;
            case 2: b.addImpulse(0.0, STEER_IMPULSE, c.eye); break;
            case 3: b.addImpulse(0.0, -STEER_IMPULSE, c.eye); break;
            case 4: b.addBoost(); break;
            case 5: c.elevate(chance(0.5) ? 1.0 : -1.0); break;
            case 6: c.zoomOut(chance(0.5) ? 1.01 : 0.99); break;
            default:
                // A mouse drag: the camera turns by a third of the pointer's movement in pixels.
                c.rotate((pick(401) - 200) / DRAG_PIXELS_PER_DEGREE);
                c.elevate((pick(401) - 200) / DRAG_PIXELS_PER_DEGREE);
                break;
            }
        }
        if (param.version == 0 && chance(0.002)) {
            setVersion(1 + pick(3));
        }
        if (chance(param.placeChance)) {
            b.position = places[static_cast<size_t>(pick(static_cast<int>(places.size())))];
            b.velocity = chance(0.5)
                             ? Vector3d(0.0, 0.0, 0.0)
                             : Vector3d(unit(rng) * 600 - 300, unit(rng) * 600 - 300, unit(rng) * 600 - 300);
        }

        double dt = unit(rng) * MAX_STEP;
        if (chance(0.01)) {
            dt = chance(0.5) ? 0.0 : MAX_STEP;
        }

        // One frame as the frame loop runs it.
        stepScene(dt);

        std::string fault = soaktest::firstNonFinite(b, c);
        if (fault.empty()) {
            fault = soaktest::firstBrokenLimit(b);
        }
        ASSERT_EQ(fault, "") << "seed " << param.seed << ", step " << step << ", version " << getVersion()
                             << ": " << soaktest::describe(b, c);
    }
}

const SoakCase SOAK_CASES[] = {
    {"Version1", 1, 1, 60000, 0.0},
    {"Version2", 2, 2, 60000, 0.0},
    {"Version3", 3, 3, 60000, 0.0},
    {"VersionSwitches", 4, 0, 120000, 0.0},
    {"AwkwardPlacesVersion1", 5, 1, 40000, 0.01},
    {"AwkwardPlacesVersion3", 6, 3, 40000, 0.01},
    {"AwkwardPlacesVersionSwitches", 7, 0, 80000, 0.01},
};

INSTANTIATE_TEST_SUITE_P(RandomInput, BalloonSoakTest, ::testing::ValuesIn(SOAK_CASES),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
