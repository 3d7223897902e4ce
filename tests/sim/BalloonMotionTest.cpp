// The balloon's state, its two pushes and the integration step, against closed-form answers.

#include "sim/Balloon.h"

#include "math/Angles.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::expectNear;

void expectQuaternionNear(const Quaternion& actual, const Quaternion& expected, double tol = 1e-12) {
    EXPECT_NEAR(actual.s, expected.s, tol);
    expectNear(actual.v, expected.v, tol);
}

TEST(BalloonTest, DefaultIsUnitSphereAtRestAtOrigin) {
    const Balloon b;
    EXPECT_EQ(b.radius, 1.0);
    expectNear(b.position, Vector3d(0, 0, 0), 0.0);
    expectNear(b.velocity, Vector3d(0, 0, 0), 0.0);
    expectNear(b.angularVelocity, Vector3d(0, 0, 0), 0.0);
    expectQuaternionNear(b.orientation, Quaternion::createFromSAndV(1, Vector3d(0, 0, 0)), 0.0);
}

TEST(BalloonTest, ConstructorStoresRadiusAndPositionAtRest) {
    const Balloon b(50, Vector3d(250, -1750, 500));
    EXPECT_EQ(b.radius, 50.0);
    expectNear(b.position, Vector3d(250, -1750, 500), 0.0);
    expectNear(b.velocity, Vector3d(0, 0, 0), 0.0);
    expectNear(b.angularVelocity, Vector3d(0, 0, 0), 0.0);
    expectQuaternionNear(b.orientation, Quaternion::createFromSAndV(1, Vector3d(0, 0, 0)), 0.0);
}

TEST(BalloonTest, BoostAddsRadiusToVerticalVelocityOnly) {
    Balloon b(50, Vector3d(1, 2, 3));
    b.velocity = Vector3d(7, -8, 9);
    b.angularVelocity = Vector3d(1, 1, 1);
    b.addBoost();
    expectNear(b.velocity, Vector3d(7, -8, 59), 0.0);
    expectNear(b.position, Vector3d(1, 2, 3), 0.0);
    expectNear(b.angularVelocity, Vector3d(1, 1, 1), 0.0);
}

// ---------------------------------------------------------------------------------------------
// addImpulse: forward runs horizontally from `from` to the balloon, sideways to its left.

struct ImpulseCase {
    const char* name;
    Vector3d from;
    double forward;
    double sideways;
    Vector3d expectedVelocity;
};

class AddImpulseTest : public ::testing::TestWithParam<ImpulseCase> {};

// The balloon sits at (100, 200, 300) and already moves at (1, 2, 3).
const Vector3d IMPULSE_POSITION(100, 200, 300);
const Vector3d IMPULSE_START_VELOCITY(1, 2, 3);

const ImpulseCase IMPULSE_CASES[] = {
    {"FromMinusXForward", {0, 200, 300}, 20, 0, {21, 2, 3}},
    {"FromMinusXSideways", {0, 200, 300}, 0, 20, {1, 22, 3}},
    {"FromPlusXForward", {400, 200, 300}, 20, 0, {-19, 2, 3}},
    {"FromPlusXSideways", {400, 200, 300}, 0, 20, {1, -18, 3}},
    {"FromMinusYForward", {100, -100, 300}, 20, 0, {1, 22, 3}},
    {"FromMinusYSideways", {100, -100, 300}, 0, 20, {-19, 2, 3}},
    {"FromPlusYForward", {100, 900, 300}, -20, 0, {1, 22, 3}},
    {"FromPlusYSideways", {100, 900, 300}, 0, -20, {-19, 2, 3}},
    // The height of `from` plays no part: the direction is the horizontal (0.6, 0.8).
    {"FromBelowDiagonalBoth", {97, 196, -1000}, 10, 5, {1 + 6 - 4, 2 + 8 + 3, 3}},
    // Straight above the horizontal difference is zero: no push at all.
    {"FromStraightAbove", {100, 200, 2300}, 20, 20, {1, 2, 3}},
    // Nearly above, the difference is shorter than 1e-6 and used as it stands: a tiny push.
    {"FromNearlyStraightAbove", {100 - 5e-7, 200, 2300}, 20, 0, {1 + 20 * 5e-7, 2, 3}},
    // No clamping here: the speed may exceed ten radii until the next step.
    {"LargePushIsNotClamped", {0, 200, 300}, 5000, 0, {5001, 2, 3}},
};

TEST_P(AddImpulseTest, AddsHorizontalPushRelativeToFrom) {
    const ImpulseCase& c = GetParam();
    Balloon b(50, IMPULSE_POSITION);
    b.velocity = IMPULSE_START_VELOCITY;
    b.addImpulse(c.forward, c.sideways, c.from);
    expectNear(b.velocity, c.expectedVelocity, 1e-9);
    expectNear(b.position, IMPULSE_POSITION, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Sides, AddImpulseTest, ::testing::ValuesIn(IMPULSE_CASES),
                         [](const ::testing::TestParamInfo<ImpulseCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// updateState: one step from a given state, checked against its closed-form result.

struct StepCase {
    const char* name;
    double radius;
    Vector3d position;
    Vector3d velocity;
    Vector3d spin;
    double dt;
    Vector3d expectedPosition;
    Vector3d expectedVelocity;
    Vector3d expectedSpin;
};

class UpdateStateTest : public ::testing::TestWithParam<StepCase> {};

constexpr double DAMP = 1.005;
// The largest speed the limit lets through for radius 50.
const double AT_SPEED_BOUND = 10.0 * 50 + 1e-06;
const double ABOVE_SPEED_BOUND = std::nextafter(AT_SPEED_BOUND, 1e9);
// For radius 1e-6 a centre at 2e-6 puts the bottom exactly 1e-6 above the ground (both doubles
// are the same significand, so the difference is exact).
const double AT_GROUND_TOLERANCE = 2e-6;
const double ABOVE_GROUND_TOLERANCE = std::nextafter(AT_GROUND_TOLERANCE, 1.0);

const StepCase STEP_CASES[] = {
    // Ground contact: rolling spin from the velocity before damping, then friction.
    {"GroundDampsVelocityEvenWithZeroDt",
     50,
     {0, 0, 50},
     {100, 0, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 50},
     {100 / DAMP, 0, 0},
     {0, 2, 0}},
    {"GroundRollingSpinIsMinusVyVxOverRadius",
     50,
     {0, 0, 50},
     {30, -40, 0},
     {5, 5, 5},
     0.0,
     {0, 0, 50},
     {30 / DAMP, -40 / DAMP, 0},
     {0.8, 0.6, 0}},
    {"BelowTheGroundCountsAsContact",
     50,
     {0, 0, 30},
     {0, 50, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 30},
     {0, 50 / DAMP, 0},
     {-1, 0, 0}},
    {"BottomExactlyAtToleranceTouches",
     1e-6,
     {0, 0, AT_GROUND_TOLERANCE},
     {1e-6, 0, 0},
     {5, 0, 0},
     0.0,
     {0, 0, AT_GROUND_TOLERANCE},
     {1e-6 / DAMP, 0, 0},
     {0, 1, 0}},
    {"BottomJustAboveToleranceIsAirborne",
     1e-6,
     {0, 0, ABOVE_GROUND_TOLERANCE},
     {1e-6, 0, 0},
     {5, 0, 0},
     0.0,
     {0, 0, ABOVE_GROUND_TOLERANCE},
     {1e-6, 0, 0},
     {5 / DAMP, 0, 0}},
    {"Radius50BottomWithinToleranceTouches",
     50,
     {0, 0, 50 + 0.9e-6},
     {100, 0, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 50 + 0.9e-6},
     {100 / DAMP, 0, 0},
     {0, 2, 0}},
    {"Radius50BottomBeyondToleranceIsAirborne",
     50,
     {0, 0, 50 + 1.1e-6},
     {100, 0, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 50 + 1.1e-6},
     {100, 0, 0},
     {0, 0, 0}},
    // In the air the velocity is not damped, only the spin; dt = 0 still damps it once.
    {"AirborneSpinDampsEvenWithZeroDt",
     50,
     {0, 0, 500},
     {10, 20, 30},
     {1, 2, 3},
     0.0,
     {0, 0, 500},
     {10, 20, 30},
     {1 / DAMP, 2 / DAMP, 3 / DAMP}},
    // Gravity adds -50 dt to the vertical velocity; the move uses the velocity from before.
    {"GravityAfterTheMove", 50, {0, 0, 500}, {0, 0, 0}, {0, 0, 0}, 0.1, {0, 0, 500}, {0, 0, -5}, {0, 0, 0}},
    {"MoveUsesVelocityBeforeTheStep",
     50,
     {0, 0, 500},
     {10, 0, 20},
     {0, 0, 0},
     0.1,
     {1, 0, 502},
     {10, 0, 15},
     {0, 0, 0}},
    {"GroundContactIsTestedAfterTheMove",
     50,
     {0, 0, 60},
     {100, 0, -200},
     {0, 0, 0},
     0.1,
     {10, 0, 40},
     {100 / DAMP, 0, -200 / DAMP - 5},
     {0, 2, 0}},
    // Speed limit: ten radii plus 1e-6 is let through, anything above is brought to ten radii.
    {"SpeedExactlyAtBoundIsKept",
     50,
     {0, 0, 500},
     {AT_SPEED_BOUND, 0, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 500},
     {AT_SPEED_BOUND, 0, 0},
     {0, 0, 0}},
    {"SpeedJustAboveBoundIsClamped",
     50,
     {0, 0, 500},
     {ABOVE_SPEED_BOUND, 0, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 500},
     {500, 0, 0},
     {0, 0, 0}},
    {"SpeedFarAboveBoundKeepsDirection",
     50,
     {0, 0, 500},
     {600, 0, 800},
     {0, 0, 0},
     0.0,
     {0, 0, 500},
     {300, 0, 400},
     {0, 0, 0}},
    {"ExcessSpeedMovesFullyBeforeClamping",
     50,
     {0, 0, 500},
     {1000, 0, 0},
     {0, 0, 0},
     0.1,
     {100, 0, 500},
     Vector3d(1000, 0, -5) * (500 / std::sqrt(1000.0 * 1000 + 25)),
     {0, 0, 0}},
    // Spin limit: a rolling spin of exactly 10 is kept, a larger one is brought to 10.
    {"SpinExactlyAtLimitIsKept",
     50,
     {0, 0, 50},
     {300, 400, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 50},
     {300 / DAMP, 400 / DAMP, 0},
     {-8, 6, 0}},
    {"SpinAboveLimitIsClamped",
     50,
     {0, 0, 50},
     {-600, 800, 0},
     {0, 0, 0},
     0.0,
     {0, 0, 50},
     {-300, 400, 0},
     {-8, -6, 0}},
    {"AirborneSpinAboveLimitIsClamped",
     50,
     {0, 0, 500},
     {0, 0, 0},
     {0, 0, 40.2},
     0.0,
     {0, 0, 500},
     {0, 0, 0},
     {0, 0, 10}},
};

TEST_P(UpdateStateTest, OneStep) {
    const StepCase& c = GetParam();
    Balloon b(c.radius, c.position);
    b.velocity = c.velocity;
    b.angularVelocity = c.spin;
    b.updateState(c.dt);
    expectNear(b.position, c.expectedPosition, 1e-12);
    expectNear(b.velocity, c.expectedVelocity, 1e-9);
    expectNear(b.angularVelocity, c.expectedSpin, 1e-12);
    EXPECT_LE(b.velocity.length(), 10 * c.radius + 1e-6);
    EXPECT_LE(b.angularVelocity.length(), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateStateTest, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The orientation step: q += (dq/dt dt) / 2, renormalised. From the identity with a spin w about
// a unit axis n, this is (1, n |w| dt / 4) normalised: a turn of 2 atan(|w| dt / 4) about n, half
// the angle the spin vector states.

struct OrientationCase {
    const char* name;
    Vector3d position;
    Vector3d velocity;
    Vector3d spin;
    double dt;
    /// The spin the step integrates (after the ground test of the same step).
    Vector3d integratedSpin;
};

class OrientationStepTest : public ::testing::TestWithParam<OrientationCase> {};

const OrientationCase ORIENTATION_CASES[] = {
    {"AirborneTurnsWithDampedSpin", {0, 0, 500}, {0, 0, 0}, {0, 0, 2}, 0.1, {0, 0, 2 / DAMP}},
    {"RollingTurnsWithRollingSpin", {0, 0, 50}, {100, 0, 0}, {0, 0, 7}, 0.05, {0, 2, 0}},
    {"ZeroDtLeavesOrientation", {0, 0, 500}, {0, 0, 0}, {3, 0, 0}, 0.0, {3 / DAMP, 0, 0}},
};

TEST_P(OrientationStepTest, TurnsAboutSpinAtHalfItsRate) {
    const OrientationCase& c = GetParam();
    Balloon b(50, c.position);
    b.velocity = c.velocity;
    b.angularVelocity = c.spin;
    b.updateState(c.dt);

    const double rate = c.integratedSpin.length();
    const double angleDeg = 2 * std::atan(rate * c.dt / 4) * 180 / PI;
    expectQuaternionNear(b.orientation, Quaternion(angleDeg, Vector3d::normalize(c.integratedSpin)));
    EXPECT_NEAR(b.orientation.s * b.orientation.s + Vector3d::dot(b.orientation.v, b.orientation.v), 1.0,
                1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrientationStepTest, ::testing::ValuesIn(ORIENTATION_CASES),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             return info.param.name;
                         });

TEST(OrientationStepTest, SpinStatedRateTurnsAtHalfOverManySteps) {
    // One second of a steady airborne spin of 2 rad/s, kept steady by undoing the air damping:
    // the body turns by about 1 radian, not 2.
    Balloon b(50, Vector3d(0, 0, 500));
    constexpr int STEPS = 1000;
    for (int k = 0; k < STEPS; ++k) {
        b.angularVelocity = Vector3d(0, 0, 2 * DAMP);
        b.updateState(1.0 / STEPS);
    }
    EXPECT_NEAR(b.orientation.getAngle(), 180 / PI, 1e-3);
    expectNear(b.orientation.getAxis(), Vector3d(0, 0, 1), 1e-12);
}

} // namespace
