/*
 * Checks the camera's orbit arithmetic and its automatic zoom without any drawing. The plain tests
 * cover the setters, the elevation limit and where updateEye puts the eye. The zoom tests run
 * frames through step, which aims the target a chosen angle off the viewing axis and then calls
 * updateEye; that angle, measured against the field of view, decides between zooming in, zooming
 * out and holding. The run counters zoomInCount and zoomOutCount are static, so all cameras share
 * them and SetUp has to clear them before each test.
 */
#include "scene/Camera.h"

#include "base/Utilities.h"
#include "math/Angles.h"
#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// 85.5 degrees in radians: the steepest elevation that elevate allows.
constexpr double ELEVATION_LIMIT = 1.4922565104551517;

/// The start-up camera: around the balloon's resting centre, base 2000, true distance 8000.
Camera startCamera() {
    Camera cam(Vector3d(250, -1750, 50), 315, 35, 2000, 30, 800.0f / 600.0f, 50, 100000);
    // The constructor sets both distances to 2000; raising the true one leaves a stretch from 8000
    // down to 2000 for the zoom to run through.
    cam.setTrueDistance(8000);
    return cam;
}

/// A point that, seen from the eye the next updateEye places, lies offDeg off the viewing axis:
/// the centre moved sideways, at right angles to the viewing direction.
Vector3d offAxisTarget(const Camera& cam, double offDeg) {
    // Horizontal and at right angles to the eye's azimuth, whatever the elevation. At a distance
    // of 8000, 5 degrees off the axis is a shift of about 700.
    const Vector3d side(-std::sin(cam.angle), std::cos(cam.angle), 0.0);
    return cam.center + side * (cam.trueDistance * std::tan(offDeg * PI / 180.0));
}

/// One frame of the running system: keep the target offDeg off the axis, then move the eye.
void step(Camera& cam, double offDeg) {
    // The offset depends on the current true distance, which updateEye may change, so the target
    // is worked out afresh for each frame.
    cam.setTarget(offAxisTarget(cam, offDeg), cam.center);
    cam.updateEye(0.02);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::zoomInCount = 0;
        Camera::zoomOutCount = 0;
        setVersion(3);
    }
};

TEST_F(CameraTest, DefaultConstruction) {
    const Camera cam;
    testsupport::expectNear(cam.center, Vector3d(), 0.0);
    testsupport::expectNear(cam.target, Vector3d(), 0.0);
    testsupport::expectNear(cam.eye, Vector3d(), 0.0);
    EXPECT_EQ(cam.angle, 0.0);
    EXPECT_EQ(cam.elevation, 0.0);
    EXPECT_EQ(cam.baseDistance, 1.0);
    EXPECT_EQ(cam.trueDistance, 1.0);
    EXPECT_EQ(cam.fovy, 30.0f);
    EXPECT_EQ(cam.aspect, 1.0f);
    EXPECT_EQ(cam.zNear, 1.0f);
    EXPECT_EQ(cam.zFar, 100000.0f);
}

TEST_F(CameraTest, ConstructorTakesDegreesAndDoesNotLimitTheElevation) {
    const Camera cam(Vector3d(1, 2, 3), 315, 89, 2000, 45, 1.5f, 50, 9000);
    testsupport::expectNear(cam.center, Vector3d(1, 2, 3), 0.0);
    testsupport::expectNear(cam.target, Vector3d(1, 2, 3), 0.0);
    testsupport::expectNear(cam.eye, Vector3d(), 0.0);
    EXPECT_DOUBLE_EQ(cam.angle, 5.497787143782138);
    EXPECT_DOUBLE_EQ(cam.elevation, 1.5533430342749532);
    // 89 degrees lies beyond what elevate allows, yet the constructor keeps it.
    EXPECT_GT(cam.elevation, ELEVATION_LIMIT);
    EXPECT_EQ(cam.baseDistance, 2000.0);
    EXPECT_EQ(cam.trueDistance, 2000.0);
    EXPECT_EQ(cam.fovy, 45.0f);
    EXPECT_EQ(cam.aspect, 1.5f);
    EXPECT_EQ(cam.zNear, 50.0f);
    EXPECT_EQ(cam.zFar, 9000.0f);
}

TEST_F(CameraTest, ElevateStaysWithinTheLimit) {
    // The limit applies to the sum, not to the starting value: 89 - 10 gives 79 degrees (1.3788),
    // where limiting the start first would give 75.5.
    const struct {
        double startDeg;
        double addDeg;
        double expected;
    } cases[] = {
        {85, 1, ELEVATION_LIMIT},
        {-85, -1, -ELEVATION_LIMIT},
        {85.5, 0, ELEVATION_LIMIT},
        {0, 1e6, ELEVATION_LIMIT},
        {0, -1e6, -ELEVATION_LIMIT},
        {89, 0, ELEVATION_LIMIT},   // set beyond the limit, brought back by the next elevate
        {-89, 0, -ELEVATION_LIMIT}, //
        {89, -10, 1.3788101090755203},
        {30, 5, 0.6108652381980153},
        {84, 1, 1.4835298641951802},
    };
    for (const auto& c : cases) {
        Camera cam;
        cam.setElevation(c.startDeg);
        cam.elevate(c.addDeg);
        EXPECT_DOUBLE_EQ(cam.elevation, c.expected) << c.startDeg << " + " << c.addDeg;
        // EXPECT_DOUBLE_EQ accepts a few rounding steps either way; this line allows none above
        // the limit.
        EXPECT_LE(std::fabs(cam.elevation), ELEVATION_LIMIT);
    }
    Camera cam;
    cam.setElevation(85);
    cam.elevate(1);
    EXPECT_EQ(cam.elevation, 1.4922565104551517) << "the limit itself, to the last digit";
}

TEST_F(CameraTest, SetElevationDoesNotLimit) {
    Camera cam;
    cam.setElevation(89);
    EXPECT_DOUBLE_EQ(cam.elevation, 1.5533430342749532);
}

TEST_F(CameraTest, RotateAccumulatesWithoutWrapping) {
    Camera cam;
    cam.setAngle(10);
    EXPECT_DOUBLE_EQ(cam.angle, 0.17453292519943295);
    cam.setAngle(0);
    for (int i = 0; i < 360; ++i) {
        cam.rotate(1);
    }
    // 360 additions of one degree each round a little, hence the tolerance. Taking 720 degrees off
    // a full turn then leaves minus one turn.
    EXPECT_NEAR(cam.angle, 2 * PI, 1e-12);
    cam.rotate(-720);
    EXPECT_NEAR(cam.angle, -2 * PI, 1e-12);
}

TEST_F(CameraTest, ZoomOutScalesBothDistancesAndDoesNotRoundTrip) {
    Camera cam = startCamera();
    cam.zoomOut(0.99);
    cam.zoomOut(1.01);
    // 0.99 * 1.01 is 0.9999, so zooming by one and then the other leaves 1999.8 and 7999.2.
    EXPECT_DOUBLE_EQ(cam.baseDistance, 2000 * 0.9999);
    EXPECT_DOUBLE_EQ(cam.trueDistance, 8000 * 0.9999);
    EXPECT_NE(cam.baseDistance, 2000.0);
    cam.setBaseDistance(300);
    cam.setTrueDistance(400);
    cam.zoomOut(2);
    EXPECT_EQ(cam.baseDistance, 600.0);
    EXPECT_EQ(cam.trueDistance, 800.0);
}

TEST_F(CameraTest, SetTargetTakesTheTargetFirstAndTheCentreSecond) {
    Camera cam;
    cam.setTarget(Vector3d(1, 2, 3), Vector3d(4, 5, 6));
    testsupport::expectNear(cam.target, Vector3d(1, 2, 3), 0.0);
    testsupport::expectNear(cam.center, Vector3d(4, 5, 6), 0.0);
}

// The eye sits on a sphere of the true distance around the centre.
TEST_F(CameraTest, UpdateEyePlacesTheEyeAroundTheCentre) {
    // For 45 and 30 degrees at distance 10, the height is 10 sin 30 = 5 and the horizontal reach
    // 10 cos 30 = 8.66, which splits into 6.1237 along both x and y.
    const struct {
        double azimuthDeg;
        double elevationDeg;
        Vector3d eye;
    } cases[] = {
        {0, 0, Vector3d(110, 200, 50)},
        {90, 0, Vector3d(100, 210, 50)},
        {180, 0, Vector3d(90, 200, 50)},
        {270, 0, Vector3d(100, 190, 50)},
        {0, 90, Vector3d(100, 200, 60)},
        {0, -90, Vector3d(100, 200, 40)},
        {45, 30, Vector3d(106.12372435695795, 206.12372435695795, 55)},
        {315, -30, Vector3d(106.12372435695795, 193.87627564304205, 45)},
    };
    for (const auto& c : cases) {
        Camera cam(Vector3d(100, 200, 50), c.azimuthDeg, c.elevationDeg, 5, 30, 1, 1, 1000);
        // The base distance is 5, so an eye placed by the wrong one of the two distances would
        // miss the expected point.
        cam.setTrueDistance(10);
        cam.setTarget(cam.center, cam.center);
        cam.updateEye(0.0);
        testsupport::expectNear(cam.eye, c.eye, 1e-12);
    }
}

class CameraZoomTest : public CameraTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The base SetUp selects version 3, so the parameter has to be set after it or it would be
        // overwritten.
        CameraTest::SetUp();
        setVersion(GetParam());
    }
};

// Each call of a run divides by 1 + 0.001 sqrt(n), n the calls before it, and the run ends
// exactly on the base distance.
TEST_P(CameraZoomTest, ZoomsInWithGrowingStepsDownToTheBaseDistance) {
    Camera cam = startCamera();
    // 1 + 0.001 sqrt(n) for n = 0 to 5; the first call of a run therefore changes nothing.
    const double firstFactors[] = {
        1.0, 1.001, 1.0014142135623731, 1.0017320508075689, 1.002, 1.0022360679774998};
    for (double factor : firstFactors) {
        const double before = cam.trueDistance;
        step(cam, 5);
        EXPECT_NEAR(before / cam.trueDistance, factor, 1e-15);
    }
    int calls = 0;
    // The bound on calls ends the loop even if the distance stops shrinking.
    while (cam.trueDistance > cam.baseDistance && calls < 100000) {
        const double before = cam.trueDistance;
        step(cam, 5);
        EXPECT_LT(cam.trueDistance, before);
        EXPECT_GE(cam.trueDistance, 2000.0);
        EXPECT_EQ(Camera::zoomOutCount, 0);
        ++calls;
    }
    EXPECT_EQ(cam.trueDistance, 2000.0);
    // The six calls of the first loop count too, as does the last one that lands on the base
    // distance.
    EXPECT_EQ(Camera::zoomInCount, calls + 6);
    // At the base distance the run is over.
    step(cam, 5);
    EXPECT_EQ(cam.trueDistance, 2000.0);
    EXPECT_EQ(Camera::zoomInCount, 0);
    EXPECT_EQ(cam.baseDistance, 2000.0);
}

TEST_P(CameraZoomTest, ZoomsOutWithoutBound) {
    Camera cam = startCamera();
    // A leftover zoom-in run, which the first zoom-out call must end.
    Camera::zoomInCount = 5;
    const double firstFactors[] = {1.0, 1.001, 1.0014142135623731, 1.0017320508075689, 1.002};
    for (double factor : firstFactors) {
        const double before = cam.trueDistance;
        step(cam, 20);
        EXPECT_NEAR(cam.trueDistance / before, factor, 1e-15);
        EXPECT_EQ(Camera::zoomInCount, 0);
    }
    for (int i = 0; i < 2000; ++i) {
        const double before = cam.trueDistance;
        step(cam, 20);
        ASSERT_GT(cam.trueDistance, before);
    }
    // Five calls above and 2000 here. By the end each one multiplies the distance by about 1.045.
    EXPECT_EQ(Camera::zoomOutCount, 2005);
    EXPECT_GT(cam.trueDistance, 1e8);
    EXPECT_EQ(cam.baseDistance, 2000.0);
}

// Between the two thresholds (7.5 and 13.33 degrees for a field of view of 30) nothing zooms.
TEST_P(CameraZoomTest, HoldsBetweenTheThresholdsAndEndsBothRuns) {
    // 7.6 and 13.3 lie just inside the two thresholds. The counters start above zero so that their
    // reset can be seen.
    const double offAxis[] = {7.6, 10, 13.3};
    for (double off : offAxis) {
        Camera cam = startCamera();
        Camera::zoomInCount = 4;
        Camera::zoomOutCount = 6;
        step(cam, off);
        EXPECT_EQ(cam.trueDistance, 8000.0) << off;
        EXPECT_EQ(Camera::zoomInCount, 0) << off;
        EXPECT_EQ(Camera::zoomOutCount, 0) << off;
    }
}

TEST_P(CameraZoomTest, ThresholdsFollowTheFieldOfView) {
    Camera cam = startCamera();
    cam.fovy = 60; // zoom in below 15 degrees, out above 26.67
    // A run already one call old divides by 1.001; from zero the first call would divide by 1 and
    // show nothing.
    Camera::zoomInCount = 1;
    step(cam, 14);
    EXPECT_NEAR(8000 / cam.trueDistance, 1.001, 1e-15);
    Camera::zoomOutCount = 1;
    const double before = cam.trueDistance;
    // 20 degrees would zoom out at a field of view of 30; at 60 it falls in the holding range and
    // clears the counter.
    step(cam, 20);
    EXPECT_EQ(cam.trueDistance, before);
    EXPECT_EQ(Camera::zoomOutCount, 0);
    // With the counter cleared, the first call multiplies by 1 and the second by 1.001, so the
    // ratio after both is 1.001.
    step(cam, 27);
    step(cam, 27);
    EXPECT_NEAR(cam.trueDistance / before, 1.001, 1e-15);
}

// A target exactly on the axis can give a dot product of the two unit vectors a rounding
// step above 1: the angle is not a number, so neither zoom acts and both runs end.
TEST_P(CameraZoomTest, RoundingAboveOneMakesTheAngleNaNAndZoomsNeitherWay) {
    Camera cam(Vector3d(250, -1750, 50), 5, 35, 2000, 30, 1, 50, 100000);
    cam.setTrueDistance(8000);
    Camera::zoomInCount = 1;
    Camera::zoomOutCount = 3;
    cam.setTarget(cam.center, cam.center);
    cam.updateEye(0.02);
    // Target and centre coincide, so both unit vectors are this one and the product in question is
    // v with itself.
    const Vector3d v = Vector3d::normalize(cam.center - cam.eye);
    ASSERT_GT(Vector3d::dot(v, v), 1.0) << "the case needs a dot product that rounds above 1";
    EXPECT_EQ(cam.trueDistance, 8000.0);
    EXPECT_EQ(Camera::zoomInCount, 0);
    EXPECT_EQ(Camera::zoomOutCount, 0);
}

INSTANTIATE_TEST_SUITE_P(AutomaticZoomVersions, CameraZoomTest, ::testing::Values(2, 3),
                         testsupport::versionName);

// Takes the fixture with its SetUp, but not the tests written for CameraZoomTest: those stay with
// the suite they are named for.
class CameraFrozenZoomTest : public CameraZoomTest {};

// Below version 2 only the eye moves; the counters wait and the run resumes from them.
TEST_P(CameraFrozenZoomTest, KeepsDistancesAndCountersAndResumesLater) {
    Camera cam = startCamera();
    Camera::zoomInCount = 7;
    Camera::zoomOutCount = 3;
    // From version 2 on these angles would zoom in, zoom out and hold in turn, and each would
    // alter a counter.
    for (double off : {5.0, 20.0, 10.0}) {
        step(cam, off);
        EXPECT_EQ(cam.trueDistance, 8000.0);
        EXPECT_EQ(Camera::zoomInCount, 7);
        EXPECT_EQ(Camera::zoomOutCount, 3);
    }
    EXPECT_NEAR(Vector3d::dist(cam.eye, cam.center), 8000.0, 1e-9);
    // The same camera picks up the new version at its next updateEye: the count of 7 gives the
    // factor, then becomes 8, and the zoom-out run ends.
    setVersion(2);
    step(cam, 5);
    EXPECT_NEAR(8000 / cam.trueDistance, 1 + 0.001 * std::sqrt(7.0), 1e-15);
    EXPECT_EQ(Camera::zoomInCount, 8);
    EXPECT_EQ(Camera::zoomOutCount, 0);
}

INSTANTIATE_TEST_SUITE_P(NoAutomaticZoom, CameraFrozenZoomTest, ::testing::Values(0, 1),
                         testsupport::versionName);

} // namespace
