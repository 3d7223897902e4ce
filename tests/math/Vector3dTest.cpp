/*
 * Checks Vector3d arithmetic, products, projections, length limits, spherical coordinates and text
 * output. Normalising and clamping run from tables of named cases through GoogleTest's
 * parameterised tests. The normalise table feeds both the static form, which returns its result,
 * and the member form, which changes its object, so the two cannot drift apart. The other tests
 * hold their numbers inline, with exact comparison where a last-bit difference matters and a
 * tolerance where roots or trigonometry round.
 */
#include "math/Vector3d.h"

#include "math/Angles.h"
#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using testsupport::expectNear;

namespace {

struct NormalizeCase {
    const char* name;
    Vector3d input;
    Vector3d expected;
};

// Needs no state of its own; it ties the rows of one table to both TEST_P bodies below.
class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, StaticFormReturnsUnitVectorOrInputBelowGuard) {
    const NormalizeCase& c = GetParam();
    const Vector3d before = c.input;
    expectNear(Vector3d::normalize(c.input), c.expected, 1e-15);
    expectNear(c.input, before, 0.0); // the argument is left alone
}

TEST_P(NormalizeTest, MemberFormBehavesTheSameInPlace) {
    const NormalizeCase& c = GetParam();
    // Work on a copy, because the parameter is const and normalize() writes to its object.
    Vector3d v = c.input;
    v.normalize();
    expectNear(v, c.expected, 1e-15);
}

// The guard is strict: a length below 1e-06 leaves the vector unchanged, which also spares the
// zero vector a division by zero, while exactly 1e-06 is already divided and gives (1, 0, 0).
INSTANTIATE_TEST_SUITE_P(Guard, NormalizeTest,
                         ::testing::Values(NormalizeCase{"Zero", {0, 0, 0}, {0, 0, 0}},
                                           NormalizeCase{"HalfTheGuard", {5e-07, 0, 0}, {5e-07, 0, 0}},
                                           NormalizeCase{
                                               "JustBelowTheGuard", {0, -9.99e-07, 0}, {0, -9.99e-07, 0}},
                                           NormalizeCase{"AtTheGuard", {1e-06, 0, 0}, {1, 0, 0}},
                                           NormalizeCase{"ThreeFourFive", {3, 0, 4}, {0.6, 0, 0.8}},
                                           NormalizeCase{"AlongMinusY", {0, -2, 0}, {0, -1, 0}}),
                         testsupport::ByCaseName());

TEST(Vector3dTest, NormalizeOfNaNGoesThroughTheDivision) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN length does not count as below the guard and the
    // division runs. y is the one to check: it went in as 1 and turns into NaN only through that
    // division.
    const Vector3d v = Vector3d::normalize(Vector3d(nan, 1, 1));
    EXPECT_TRUE(std::isnan(v.y));
}

TEST(Vector3dTest, ArithmeticOperators) {
    const Vector3d a(1, 2, 3);
    const Vector3d b(-4, 0.5, 2);
    expectNear(a + b, {-3, 2.5, 5});
    expectNear(a - b, {5, 1.5, 1});
    expectNear(-a, {-1, -2, -3});
    expectNear(2.0 * a, {2, 4, 6});
    expectNear(a * 2.0, {2, 4, 6});
    expectNear(a / 4.0, {0.25, 0.5, 0.75});

    Vector3d c = a;
    c += b;
    expectNear(c, {-3, 2.5, 5});
    c -= b;
    expectNear(c, a);
    c *= -1.0;
    expectNear(c, -a);
    c /= 2.0;
    expectNear(c, {-0.5, -1, -1.5});
}

TEST(Vector3dTest, DivisionIsATrueDivisionPerComponent) {
    // 0.1 / 3 differs in the last bit from 0.1 * (1 / 3): the operators must divide.
    Vector3d v(0.1, 0.7, 1.1);
    v /= 3.0;
    EXPECT_EQ(v.x, 0.1 / 3.0);
    EXPECT_EQ(v.y, 0.7 / 3.0);
    EXPECT_EQ(v.z, 1.1 / 3.0);
    const Vector3d w = Vector3d(0.1, 0.7, 1.1) / 3.0;
    EXPECT_EQ(w.y, 0.7 / 3.0);
}

TEST(Vector3dTest, DotCrossDistAndLength) {
    EXPECT_DOUBLE_EQ(Vector3d::dot({1, 2, 3}, {4, -5, 6}), 12.0);
    expectNear(Vector3d::cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expectNear(Vector3d::cross(Vector3d::zUnit(), {1, 0, 0}), {0, 1, 0});
    // By component: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
    expectNear(Vector3d::cross({2, 3, 4}, {5, 6, 7}), {-3, 6, -3});
    const Vector3d a(1, -2, 7);
    const Vector3d b(4, 2, -5);
    EXPECT_DOUBLE_EQ(Vector3d::dist(a, b), (a - b).length());
    EXPECT_EQ(Vector3d::dist(a, a), 0.0);
    EXPECT_DOUBLE_EQ(Vector3d(3, 4, 12).length(), 13.0);
}

TEST(Vector3dTest, ProjectionsSplitAlongAndAcrossIndependentOfLength) {
    expectNear(Vector3d::parProject({3, 4, 0}, {2, 0, 0}), {3, 0, 0});
    expectNear(Vector3d::orthProject({3, 4, 0}, {2, 0, 0}), {0, 4, 0});
    // Dividing the dot product by the squared length cancels both size and sign of the second
    // vector: -600 / 40000 = -0.015, times -200 gives 3.
    expectNear(Vector3d::parProject({3, 4, 0}, {-200, 0, 0}), {3, 0, 0});
    const Vector3d u(1, 2, 3);
    const Vector3d v(-1, 1, 2);
    const Vector3d sum = Vector3d::parProject(u, v) + Vector3d::orthProject(u, v);
    expectNear(sum, u, 1e-12);
    EXPECT_NEAR(Vector3d::dot(Vector3d::orthProject(u, v), v), 0.0, 1e-12);
}

// One clamp call and its result. minLength may exceed maxLength; two rows of the table pin down
// what happens then.
struct ClampCase {
    const char* name;
    double minLength;
    double maxLength;
    Vector3d input;
    Vector3d expected;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, LimitsLength) {
    const ClampCase& c = GetParam();
    Vector3d v = c.input;
    v.clamp(c.minLength, c.maxLength);
    expectNear(v, c.expected, 1e-12);
}

// The upper limit is tested first and settles the matter: with limits 30 and 5, length 10 is cut
// to 5 and not raised again, while length 1 passes the upper test and is raised to 30. An upper
// limit of 1e+30 means none, so a length of 1e+41 stays. A zero vector has no direction to be
// lengthened along.
INSTANTIATE_TEST_SUITE_P(
    Limits, ClampTest,
    ::testing::Values(ClampCase{"NoUpperLimitAt1e30", 0, 1e+30, {6e40, 8e40, 0}, {6e40, 8e40, 0}},
                      ClampCase{"ShortenedToTheUpperLimit", 0, 5, {6, 8, 0}, {3, 4, 0}},
                      ClampCase{"LengthenedToTheLowerLimit", 20, 1e+30, {6, 8, 0}, {12, 16, 0}},
                      ClampCase{"ExactlyAtTheUpperLimit", 0, 10, {6, 8, 0}, {6, 8, 0}}, // unchanged
                      ClampCase{"ExactlyAtTheLowerLimit", 10, 20, {6, 8, 0}, {6, 8, 0}},
                      ClampCase{"NegativeLowerLimit", -1, 1e+30, {0.1, 0, 0}, {0.1, 0, 0}},
                      ClampCase{"UpperLimitTestedFirst", 30, 5, {6, 8, 0}, {3, 4, 0}},
                      ClampCase{"LowerLimitAboveTheUpper", 30, 5, {0.6, 0.8, 0}, {18, 24, 0}},
                      ClampCase{"ZeroVectorStaysZero", 5, 1e+30, {0, 0, 0}, {0, 0, 0}}), // no NaN
    testsupport::ByCaseName());

TEST(Vector3dTest, SphericalConversionsAreDeliberatelyNotInverses) {
    // Towards Cartesian, the third component is the angle from the z axis: 0 points along z and PI
    // / 2 lies in the xy plane.
    expectNear(Vector3d::sphericalToCartesian({2, 0, PI / 2}), {2, 0, 0}, 1e-12);
    expectNear(Vector3d::sphericalToCartesian({1, PI / 2, 0}), {0, 0, 1}, 1e-12);
    expectNear(Vector3d::sphericalToCartesian({3, PI / 2, PI / 2}), {0, 3, 0}, 1e-12);
    // On the way back it is the negated elevation above the xy plane, so z gives -PI / 2 and y
    // gives 0.
    expectNear(Vector3d::cartesianToSpherical({0, 0, 1}), {1, 0, -PI / 2}, 1e-12);
    expectNear(Vector3d::cartesianToSpherical({0, 2, 0}), {2, PI / 2, 0}, 1e-12);

    // Radius and azimuth survive the round trip; the third component does not.
    const Vector3d p(5, 0.7, 0.3);
    // With p.z = 0.3 the elevation is PI / 2 - 0.3, about 1.271, so the third component returns as
    // about -1.271.
    const Vector3d back = Vector3d::cartesianToSpherical(Vector3d::sphericalToCartesian(p));
    EXPECT_NEAR(back.x, p.x, 1e-12);
    EXPECT_NEAR(back.y, p.y, 1e-12);
    EXPECT_NEAR(back.z, -(PI / 2 - p.z), 1e-12);
}

TEST(Vector3dTest, UnitVectors) {
    expectNear(Vector3d::xUnit(), {1, 0, 0}, 0.0);
    expectNear(Vector3d::yUnit(), {0, 1, 0}, 0.0);
    expectNear(Vector3d::zUnit(), {0, 0, 1}, 0.0);
    expectNear(Vector3d::zero(), {0, 0, 0}, 0.0);
    expectNear(Vector3d(), {0, 0, 0}, 0.0);
}

TEST(Vector3dTest, StreamOutputUsesTheStreamsFormatting) {
    const struct {
        Vector3d v;
        const char* text;
    } cases[] = {{{1, 2.5, -3}, "[1, 2.5, -3]"},
                 {{0.5, 0, 100}, "[0.5, 0, 100]"},
                 {{1.0 / 3.0, 1234567.0, -1e-7}, "[0.333333, 1.23457e+06, -1e-07]"}};
    for (const auto& c : cases) {
        // A fresh stream per case has the default precision of six significant digits, hence
        // 0.333333 and 1.23457e+06; an operator that set its own precision would fail here.
        std::ostringstream out;
        out << c.v;
        EXPECT_EQ(out.str(), c.text);
    }
}

} // namespace
