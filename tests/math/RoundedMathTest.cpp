// The correctly rounded sine, cosine, arc cosine and arc tangent of the frame step: the double
// nearest the true value (worked out to 300 bits with mpmath), including arguments for which
// glibc's own functions are one unit in the last place off, and the special values.
#include "math/RoundedMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

struct UnaryCase {
    const char* test;
    double (*function)(double);
    double x;
    double expected;
};

class RoundedUnary : public ::testing::TestWithParam<UnaryCase> {};

TEST_P(RoundedUnary, GivesTheNearestDouble) {
    const UnaryCase& c = GetParam();
    EXPECT_EQ(bitsOf(c.function(c.x)), bitsOf(c.expected))
        << std::hexfloat << c.function(c.x) << " for " << c.x;
}

const UnaryCase UNARY_CASES[] = {
    // glibc 2.36 gives 0x1.3d382203687a2p-1 and 0x1.9f4f4c91d5df8p-2 for these two.
    {"SinGlibcMisrounds", rounded::sin, -15.039769915631371, -0x1.3d382203687a1p-1},
    {"CosGlibcMisrounds", rounded::cos, 11.41318311868715, 0x1.9f4f4c91d5df9p-2},
    {"SinNearSixPi", rounded::sin, 18.850116364437476, 0x1.25d55e5cad29fp-11},
    {"CosNearFourPiAndAHalf", rounded::cos, 14.136767606320468, 0x1.a2bba0140356ep-12},
    {"SinTiny", rounded::sin, 1e-300, 0x1.56e1fc2f8f359p-997},
    {"SinHalf", rounded::sin, 0.5, 0x1.eaee8744b05f0p-2},
    {"SinLargeArgument", rounded::sin, 300000.0, 0x1.b6885f8d1df45p-4},
    {"CosOfTheDoubleNearestHalfPi", rounded::cos, 1.5707963267948966, 0x1.1a62633145c07p-54},
    {"CosNegative", rounded::cos, -7.0, 0x1.81ff79ed92017p-1},
    // glibc gives 0x1.2c639eba15f2ap-1 and 0x1.fd35e573dcc86p+0.
    {"AcosGlibcMisrounds", rounded::acos, 0.8327735042975564, 0x1.2c639eba15f29p-1},
    {"AcosNegativeGlibcMisrounds", rounded::acos, -0.4062142981160426, 0x1.fd35e573dcc87p+0},
    {"AcosJustBelowOne", rounded::acos, 0.9999999999999999, 0x1.0000000000000p-26},
    {"AcosJustAboveMinusOne", rounded::acos, -0.9999999999999999, 0x1.921fb52442d18p+1},
    {"AcosNearZero", rounded::acos, 1e-17, 0x1.921fb54442d18p+0},
    {"AcosOne", rounded::acos, 1.0, 0.0},
    {"AcosMinusOne", rounded::acos, -1.0, 0x1.921fb54442d18p+1},
    {"SinZeroKeepsItsSign", rounded::sin, -0.0, -0.0},
    {"CosZero", rounded::cos, 0.0, 1.0},
};
INSTANTIATE_TEST_SUITE_P(Table, RoundedUnary, ::testing::ValuesIn(UNARY_CASES),
                         [](const auto& info) { return std::string(info.param.test); });

struct Atan2Case {
    const char* test;
    double y;
    double x;
    double expected;
};

class RoundedAtan2 : public ::testing::TestWithParam<Atan2Case> {};

TEST_P(RoundedAtan2, GivesTheNearestDouble) {
    const Atan2Case& c = GetParam();
    EXPECT_EQ(bitsOf(rounded::atan2(c.y, c.x)), bitsOf(c.expected))
        << std::hexfloat << rounded::atan2(c.y, c.x);
}

const Atan2Case ATAN2_CASES[] = {
    // glibc gives 0x1.79101e676742cp-2 and -0x1.6720b9c0aa0a4p-2.
    {"GlibcMisrounds", 1912.484239071081, 4956.893178322205, 0x1.79101e676742bp-2},
    {"NegativeGlibcMisrounds", -1801.3754010064777, 4924.021488174978, -0x1.6720b9c0aa0a3p-2},
    {"ThirdQuadrant", -3.0, -4.0, -0x1.3fc176b7a8560p+1},
    {"TinyNegativeX", 1.0, -1e-300, 0x1.921fb54442d18p+0},
    {"FarApartScales", 1e300, 1e-300, 0x1.921fb54442d18p+0},
    {"PositiveZeroOverNegative", 0.0, -1.0, 0x1.921fb54442d18p+1},
    {"NegativeZeroOverNegative", -0.0, -1.0, -0x1.921fb54442d18p+1},
    {"ZeroOverZero", 0.0, 0.0, 0.0},
    // Tiny angles, which the double-double working lost to underflow: the sign of a zero, the
    // smallest subnormal, a unit in the last place.
    {"TinyNegativeRoundsToMinusZero", -0x1p-1074, 1e22, -0.0},
    {"SmallestSubnormalOverAQuarterTurn", 0x1p-1074, 0x1.921fb54442d18p+0, 0x1p-1074},
    {"TinyNormalResult", 2.43e-304, 5897.15, 2.43e-304 / 5897.15},
    {"TinyOverAHugeX", 1e-10, 1e300, 1e-310},
    // Exactly halfway between the two smallest subnormals above one: the angle, just short of the
    // quotient, rounds down; glibc gives the quotient rounded to even, 0x0.0000000000002p-1022.
    {"HalfwayRoundsTowardsZero", 0x3p-1074, 2.0, 0x1p-1074},
    {"NegativeHalfwayRoundsTowardsZero", -0x3p-1074, 2.0, -0x1p-1074},
    {"HalfTheSmallestRoundsToZero", 0x1p-1074, 2.0, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Table, RoundedAtan2, ::testing::ValuesIn(ATAN2_CASES),
                         [](const auto& info) { return std::string(info.param.test); });

TEST(RoundedMath, NotANumberAndInfinitiesAsTheCLibraryDefinesThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(rounded::sin(nan)));
    EXPECT_TRUE(std::isnan(rounded::cos(inf)));
    EXPECT_TRUE(std::isnan(rounded::acos(1.5)));
    EXPECT_TRUE(std::isnan(rounded::acos(nan)));
    EXPECT_TRUE(std::isnan(rounded::atan2(nan, 1.0)));
    EXPECT_EQ(rounded::atan2(inf, inf), std::atan2(inf, inf));
    EXPECT_EQ(rounded::atan2(1.0, -inf), std::atan2(1.0, -inf));
}

// Over a spread of arguments every result lies within one unit in the last place of the C
// library's (which is itself that close to the truth there): no branch of the working goes astray.
// The spread stays within a few radians, where Windows' C runtime is that close too; further out
// its cosine is off by more.
TEST(RoundedMath, AgreesWithTheCLibraryToTheLastPlace) {
    std::mt19937_64 random(2027);
    std::uniform_real_distribution<double> angle(-4.0, 4.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto near = [](double a, double b) { return a == b || std::nextafter(a, b) == b; };
    for (int i = 0; i < 20000; ++i) {
        const double x = angle(random);
        const double u = unit(random);
        const double y = angle(random);
        ASSERT_TRUE(near(rounded::sin(x), std::sin(x))) << x;
        ASSERT_TRUE(near(rounded::cos(x), std::cos(x))) << x;
        ASSERT_TRUE(near(rounded::acos(u), std::acos(u))) << u;
        ASSERT_TRUE(near(rounded::atan2(y, x), std::atan2(y, x))) << y << " " << x;
    }
}

// Results far below 1e-290, against glibc, which rounds them correctly (but for a quotient exactly
// halfway between two subnormals, see the table): ratios from 2^-1100 to 2^-900, subnormal and
// normal results, either sign, x from tiny to huge. Other C libraries are not held to this.
TEST(RoundedMath, TinyAnglesAgreeWithGlibc) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the tiny angles are compared with glibc's";
#else
    std::mt19937_64 random(36);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> ratio(-1100, -900);
    std::uniform_int_distribution<int> xExponent(-150, 1020);
    int subnormal = 0;
    for (int i = 0; i < 40000; ++i) {
        const double x = std::ldexp(mantissa(random), xExponent(random));
        const int exponent = std::max(ratio(random) + std::ilogb(x), -1074);
        const double y = std::ldexp(mantissa(random), exponent) * (i % 2 == 0 ? 1.0 : -1.0);
        volatile double vy = y;
        volatile double vx = x;
        const double expected = std::atan2(vy, vx);
        subnormal += std::fabs(expected) < 0x1p-1022 ? 1 : 0;
        ASSERT_EQ(bitsOf(rounded::atan2(y, x)), bitsOf(expected)) << std::hexfloat << y << " " << x;
    }
    EXPECT_GT(subnormal, 4000);
#endif
}

} // namespace

// A recording of the first format replays with the C library's own results, which the frames were
// recorded with: with the rounding off, the arguments that glibc rounds the other way give glibc's
// result, and switched on again, the nearest double. The arguments pass through a volatile, so that
// the compiler cannot work the library's calls out itself (it rounds correctly).
TEST(RoundedMath, SwitchedOffGivesTheCLibrarysOwnResults) {
    struct Call {
        double (*rounded)(double);
        double (*library)(double);
        double x;
    };
    const Call calls[] = {
        {rounded::sin, [](double x) { return std::sin(x); }, -15.039769915631371},
        {rounded::cos, [](double x) { return std::cos(x); }, 11.41318311868715},
        {rounded::acos, [](double x) { return std::acos(x); }, 0.3},
    };
    volatile double argument = 0.0;
    ASSERT_TRUE(rounded::correctRoundingUsed());
    rounded::useCorrectRounding(false);
    for (const Call& c : calls) {
        argument = c.x;
        EXPECT_EQ(bitsOf(c.rounded(argument)), bitsOf(c.library(argument))) << c.x;
    }
    argument = 0.7;
    EXPECT_EQ(bitsOf(rounded::atan2(argument, -0.2)), bitsOf(std::atan2(argument, -0.2)));
    rounded::useCorrectRounding(true);
    // glibc 2.36 gives one unit more for both (see the cases above), so on Linux the two modes differ.
    argument = -15.039769915631371;
    EXPECT_EQ(bitsOf(rounded::sin(argument)), bitsOf(-0x1.3d382203687a1p-1));
    argument = 11.41318311868715;
    EXPECT_EQ(bitsOf(rounded::cos(argument)), bitsOf(0x1.9f4f4c91d5df9p-2));
}
