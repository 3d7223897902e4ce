/*
 * Checks Quaternion, a scalar s and a vector v, against values worked out by hand. Objects are
 * built either from an angle in degrees and an axis, or directly from the two parts. The tests go
 * from construction and arithmetic through product, derivative and inverse to rotating vectors,
 * and finally hold the rotation matrix against rotate(). An axis that is not of unit length makes
 * a quaternion that is not either, so several tests feed such values on purpose.
 */
#include "math/Quaternion.h"

#include "math/Angles.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::expectNear;

namespace {

constexpr double S45 = 0.70710678118654752;

// A tolerance of 0.0 demands exact equality, which suits parts that are stored without rounding;
// the default leaves room for sines, cosines and products.
void expectQuat(const Quaternion& q, double s, const Vector3d& v, double tol = 1e-12) {
    EXPECT_NEAR(q.s, s, tol);
    expectNear(q.v, v, tol);
}

// Matrix (column-major) times a column vector.
Vector3d apply(const SimpleMatrix& m, const Vector3d& u) {
    // Reads only the upper 3x3 block, so a translation in m[12] to m[14] would go unnoticed here;
    // the matrix test checks those entries separately.
    return {m.m[0] * u.x + m.m[4] * u.y + m.m[8] * u.z, m.m[1] * u.x + m.m[5] * u.y + m.m[9] * u.z,
            m.m[2] * u.x + m.m[6] * u.y + m.m[10] * u.z};
}

TEST(QuaternionTest, ConstructionFromAngleAndAxis) {
    expectQuat(Quaternion(), 1, {0, 0, 0}, 0.0);
    expectQuat(Quaternion(0, {1, 0, 0}), 1, {0, 0, 0}, 0.0);
    // The constructor halves the angle: s = cos 45 and v = sin 45 times the axis, both 0.7071.
    expectQuat(Quaternion(90, {0, 0, 1}), S45, {0, 0, S45});
    // The axis is not normalised.
    Quaternion q(180, {0, 0, 2});
    // sin 90 = 1 times an axis of length 2 leaves v at length 2 until normalize() divides by the
    // length of the whole quaternion, here also 2.
    expectQuat(q, 0, {0, 0, 2});
    q.normalize();
    expectQuat(q, 0, {0, 0, 1});

    Quaternion r;
    r.setSAndV(0.5, {1, 2, 3});
    expectQuat(r, 0.5, {1, 2, 3}, 0.0);
    expectQuat(Quaternion::createFromSAndV(-2, {0, 1, 0}), -2, {0, 1, 0}, 0.0);
}

TEST(QuaternionTest, AngleAndAxis) {
    const struct {
        Quaternion q;
        double angle;
        Vector3d axis;
    } cases[] = {
        {Quaternion(), 0, {0, 0, 0}}, // vector part below 1e-06 comes back unchanged
        {Quaternion(90, {0, 0, 1}), 90, {0, 0, 1}},
        {Quaternion(120, {0, 3, 0}), 120, {0, 1, 0}}, // non-unit axis: direction is still right
        {Quaternion(300, {1, 0, 0}), 300, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // The angle follows from s as twice its arc cosine: 300 degrees stores cos 150 = -0.866,
        // which gives 150 and then 300 again, not the shorter 60 the other way round.
        EXPECT_NEAR(c.q.getAngle(), c.angle, 1e-9);
        expectNear(c.q.getAxis(), c.axis, 1e-12);
    }
    // Outside [-1, 1] the arc cosine has no value.
    EXPECT_TRUE(std::isnan(Quaternion::createFromSAndV(1.5, {0, 0, 0}).getAngle()));
}

TEST(QuaternionTest, ArithmeticInPlaceAndByValue) {
    const Quaternion p = Quaternion::createFromSAndV(1, {2, 3, 4});
    const Quaternion q = Quaternion::createFromSAndV(-1, {0.5, 0, 2});
    expectQuat(p + q, 0, {2.5, 3, 6});
    expectQuat(p - q, 2, {1.5, 3, 2});
    expectQuat(2.0 * p, 2, {4, 6, 8});
    expectQuat(p * 2.0, 2, {4, 6, 8});
    Quaternion r = p;
    r += q;
    expectQuat(r, 0, {2.5, 3, 6});
    r -= q;
    expectQuat(r, 1, {2, 3, 4});
    r *= 0.5;
    expectQuat(r, 0.5, {1, 1.5, 2});
}

TEST(QuaternionTest, HamiltonProduct) {
    const Quaternion i = Quaternion::createFromSAndV(0, {1, 0, 0});
    const Quaternion j = Quaternion::createFromSAndV(0, {0, 1, 0});
    expectQuat(i * i, -1, {0, 0, 0});
    expectQuat(i * j, 0, {0, 0, 1});
    expectQuat(j * i, 0, {0, 0, -1}); // not commutative
    const Quaternion p = Quaternion::createFromSAndV(1, {2, 3, 4});
    const Quaternion q = Quaternion::createFromSAndV(5, {6, 7, 8});
    // (1, (2, 3, 4)) (5, (6, 7, 8)): 5 - 65, (6, 7, 8) + (10, 15, 20) + (-4, 8, -4)
    expectQuat(p * q, -60, {12, 30, 24});
}

TEST(QuaternionTest, ProductComposesRotationsRightToLeft) {
    const Quaternion p(90, {0, 0, 1});
    const Quaternion q(90, {1, 0, 0});
    const Vector3d u(0, 1, 0);
    // The right-hand factor acts first. q turns y to z, which p, about z, leaves there; in the
    // other order p turns y to -x, which q, about x, leaves alone.
    expectNear((p * q).rotate(u), p.rotate(q.rotate(u)), 1e-12);
    expectNear((p * q).rotate(u), {0, 0, 1}, 1e-12);
    expectNear((q * p).rotate(u), {-1, 0, 0}, 1e-12);
}

TEST(QuaternionTest, DerivativeIsHalfSpinTimesOrientation) {
    expectQuat(Quaternion::derivative({0, 0, 2}, Quaternion()), 0, {0, 0, 1});
    const Quaternion q(90, {0, 0, 1});
    // Half the spin, (0, (0, 0, 1)), times q = (S45, (0, 0, S45)): the scalar is minus the dot
    // product, -S45, and the vector is (0, 0, S45).
    const Quaternion d = Quaternion::derivative({0, 0, 2}, q);
    expectQuat(d, -S45, {0, 0, S45});
}

TEST(QuaternionTest, InverseUndoesTheRotationAndTheScale) {
    expectQuat(Quaternion::createFromSAndV(2, {0, 0, 0}).inverse(), 0.5, {0, 0, 0});
    const Quaternion q = Quaternion::createFromSAndV(1, {2, 3, 4});
    // The squared length is 1 + 4 + 9 + 16 = 30, so the conjugate alone would give 30 here; the
    // inverse must also divide by it.
    const Quaternion one = q * q.inverse();
    expectQuat(one, 1, {0, 0, 0}, 1e-12);
    const Quaternion unit(70, {0, 1, 0});
    // At unit length that divisor is 1 and the inverse is just the conjugate.
    expectQuat(unit.inverse(), unit.s, -unit.v, 1e-15);
}

TEST(QuaternionTest, RotateTurnsCounterClockwiseAboutTheAxis) {
    const struct {
        Quaternion q;
        Vector3d in;
        Vector3d out;
    } cases[] = {
        {Quaternion(90, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}},
        {Quaternion(90, {1, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        {Quaternion(180, {0, 1, 0}), {1, 0, 0}, {-1, 0, 0}},
        {Quaternion::createFromSAndV(2, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}}, // non-unit: no scaling
    };
    for (const auto& c : cases) {
        expectNear(c.q.rotate(c.in), c.out, 1e-12);
    }
}

TEST(QuaternionTest, NonUnitAxisChangesTheAngleButNeverTheLength) {
    // (cos 45, 5 sin 45 z) normalises to a turn of about 157 degrees, not 90.
    const Quaternion q(90, {0, 0, 5});
    // Normalise a copy: q has to keep its length of sqrt(0.5 + 12.5) = sqrt(13) to show that
    // rotate() makes up for it.
    Quaternion unit = q;
    unit.normalize();
    const Vector3d turned = q.rotate({2, 0, 0});
    expectNear(turned, unit.rotate({2, 0, 0}), 1e-12);
    EXPECT_NEAR(turned.length(), 2.0, 1e-12);
    EXPECT_NEAR(unit.getAngle(), 2.0 * std::acos(S45 / std::sqrt(13.0)) * 180.0 / PI, 1e-9);
}

TEST(QuaternionTest, RotationMatrixAgreesWithRotate) {
    // The last two are not of unit length, so the matrix has to allow for that just as rotate()
    // does. (1, 2, -2) has length 3, hence the division.
    const Quaternion qs[] = {Quaternion(90, {0, 0, 1}), Quaternion(37, Vector3d(1, 2, -2) / 3.0),
                             Quaternion(200, {0, 5, 0}), Quaternion::createFromSAndV(3, {1, -1, 2})};
    const Vector3d us[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5, -2, 0.25}};
    for (const Quaternion& q : qs) {
        const SimpleMatrix m = q.getRotationMatrix();
        for (const Vector3d& u : us) {
            expectNear(apply(m, u), q.rotate(u), 1e-12);
        }
        EXPECT_EQ(m.m[3], 0.0);
        EXPECT_EQ(m.m[7], 0.0);
        EXPECT_EQ(m.m[11], 0.0);
        EXPECT_EQ(m.m[12], 0.0);
        EXPECT_EQ(m.m[13], 0.0);
        EXPECT_EQ(m.m[14], 0.0);
        EXPECT_EQ(m.m[15], 1.0);
    }
    // A scaled identity gives the identity matrix; the quaternion itself is left alone.
    const Quaternion two = Quaternion::createFromSAndV(2, {0, 0, 0});
    const SimpleMatrix id = two.getRotationMatrix();
    // The comparison relies on a default SimpleMatrix being the identity.
    const SimpleMatrix expected;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(id.m[k], expected.m[k]) << k;
    }
    EXPECT_EQ(two.s, 2.0);
}

TEST(QuaternionTest, RotationMatrixMatchesTheLayoutForAQuarterTurnAboutZ) {
    const SimpleMatrix m = Quaternion(90, {0, 0, 1}).getRotationMatrix();
    // Read in fours, these are columns: x goes to (0, 1, 0) and y to (-1, 0, 0). A transposed
    // matrix would swap entries 1 and 4.
    const double expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(m.m[k], expected[k], 1e-15) << k;
    }
}

} // namespace
