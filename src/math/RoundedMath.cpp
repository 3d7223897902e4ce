#include "math/RoundedMath.h"

#include <algorithm>
#include <cmath>

namespace rounded {

namespace {

/// Whether the functions round correctly (true) or give <cmath>'s own results, as the frame
/// step had them before it rounded the same on every system.
bool roundCorrectly = true;

/// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi.
struct DD {
    double hi;
    double lo;
};

DD quickTwoSum(double a, double b) { // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

DD twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

/// Splits a into two halves of 26 bits each (Dekker), so that their products are exact.
void split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a; // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

/// a * b exactly, without a fused multiply-add (which not every build has in hardware).
DD twoProduct(double a, double b) {
    const double p = a * b;
    double ah = 0;
    double al = 0;
    double bh = 0;
    double bl = 0;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD add(DD a, DD b) {
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum(s.hi, s.lo);
}

DD negate(DD a) { return {-a.hi, -a.lo}; }

DD multiply(DD a, DD b) {
    DD p = twoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum(p.hi, p.lo);
}

DD multiply(DD a, double b) {
    DD p = twoProduct(a.hi, b);
    p.lo += a.lo * b;
    return quickTwoSum(p.hi, p.lo);
}

DD divide(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = add(a, negate(multiply(b, q1)));
    const double q2 = r.hi / b.hi;
    r = add(r, negate(multiply(b, q2)));
    const double q3 = r.hi / b.hi;
    return add(quickTwoSum(q1, q2), DD{q3, 0.0});
}

DD squareRoot(DD a) { // a > 0
    const double s = std::sqrt(a.hi);
    const DD residual = add(a, negate(twoProduct(s, s)));
    return add(DD{s, 0.0}, DD{residual.hi / (2.0 * s), 0.0});
}

/// 1 / n! for n = 0 .. TERMS - 1, in double-double.
constexpr int TERMS = 32;
struct InverseFactorials {
    DD value[TERMS];
    InverseFactorials() {
        DD factorial{1.0, 0.0};
        for (int n = 0; n < TERMS; ++n) {
            if (n > 0) {
                factorial = multiply(factorial, static_cast<double>(n));
            }
            value[n] = divide(DD{1.0, 0.0}, factorial);
        }
    }
};

const InverseFactorials& inverseFactorials() {
    static const InverseFactorials table;
    return table;
}

/// sin r and cos r for |r| <= pi / 4, by their series: the last term kept is below 2^-110 of the sum.
void sinCosSeries(DD r, DD& s, DD& c) {
    const DD* f = inverseFactorials().value;
    const DD r2 = multiply(r, r);
    // Horner's rule from the highest odd (sine) and even (cosine) terms down, each step
    // f[n] - (what is above) * r^2, which alternates the signs as both series do.
    const int lastOdd = (TERMS - 1) % 2 == 1 ? TERMS - 1 : TERMS - 2;
    s = f[lastOdd];
    for (int n = lastOdd - 2; n >= 1; n -= 2) {
        s = add(f[n], negate(multiply(s, r2)));
    }
    s = multiply(s, r);
    c = f[lastOdd - 1];
    for (int n = lastOdd - 3; n >= 0; n -= 2) {
        c = add(f[n], negate(multiply(c, r2)));
    }
}

// pi / 2 as the sum of four parts, the first three of 33 bits, so that k times each of them is exact.
constexpr double PIO2_1 = 1.57079632673412561417e+00;
constexpr double PIO2_2 = 6.07710050630396597660e-11;
constexpr double PIO2_3 = 2.02226624871116645580e-21;
constexpr double PIO2_4 = 8.47842766036889956997e-32;
/// Largest quadrant count reduced here: k * PIO2_1 etc. stay exact below 2^20.
constexpr double MAX_QUADRANTS = 1048576.0;

/// sin x and cos x in double-double, for |x| / (pi / 2) below MAX_QUADRANTS.
void sinCos(double x, DD& s, DD& c) {
    const double k = std::nearbyint(x * 0.63661977236758134308);
    DD r{x - k * PIO2_1, 0.0};
    r = add(r, DD{-k * PIO2_2, 0.0});
    r = add(r, DD{-k * PIO2_3, 0.0});
    r = add(r, negate(twoProduct(k, PIO2_4)));
    DD rs{};
    DD rc{};
    sinCosSeries(r, rs, rc);
    const long quadrant = static_cast<long>(k) & 3;
    switch (quadrant) {
    case 0: s = rs, c = rc; break;
    case 1: s = rc, c = negate(rs); break;
    case 2: s = negate(rs), c = negate(rc); break;
    default: s = negate(rc), c = rs; break;
    }
}

bool reducible(double x) { return std::isfinite(x) && std::fabs(x) < MAX_QUADRANTS; }

/// atan2(y, x) for finite x and y, not both 0, y in double-double: <cmath>'s angle, then the
/// angle between it and the true one, atan((y cos t - x sin t) / (x cos t + y sin t)), which is so
/// small that the first term of its series is all of it.
double atan2Of(DD y, double x) {
    const double t = std::atan2(y.hi, x);
    DD s{};
    DD c{};
    sinCos(t, s, c);
    const DD across = add(multiply(y, c), negate(multiply(s, x)));
    const DD along = add(multiply(c, x), multiply(y, s));
    const DD delta = divide(across, along);
    return add(DD{t, 0.0}, delta).hi;
}

// Below this power of two the angle y / x (x > 0) is worked out by tinyAngle: there the working in
// double-double above loses its low part to underflow (results below about 1e-290 came out a unit
// off, or 0 for the smallest), while tinyAngle is exact far above it.
constexpr int TINY_ANGLE_EXPONENT = -900;

/// atan2(y, x) for finite x > 0 and y with |y / x| below 2^TINY_ANGLE_EXPONENT. The angle is
/// z - z^3 / 3 + ... for z = y / x: z^3 / 3 is so small a part of z that the angle rounds as z
/// does, but for a z exactly halfway between two doubles (only among the smallest, subnormal
/// results can a quotient of doubles be so), which the angle lies just short of: it rounds
/// towards zero there, where the division rounds to even.
double tinyAngle(double y, double x) {
    const double q = y / x;
    if (std::fabs(q) >= 0x1p-1022) {
        return q;
    }
    // In units of half the smallest subnormal, 2^-1075: q is an even whole number there, and a
    // halfway z one of its odd neighbours, if y is exactly that times x. Scaled so that both sides
    // are normal doubles and the product is exact in two parts.
    const int shift = std::ilogb(x);
    const double scaledX = std::ldexp(x, -shift);
    const double scaledY = std::ldexp(y, 1075 - shift);
    const double units = std::ldexp(q, 1075);
    for (const double halfway : {units - 1.0, units + 1.0}) {
        const DD product = twoProduct(halfway, scaledX);
        if (product.hi == scaledY && product.lo == 0.0) {
            return std::copysign(std::ldexp(std::fabs(halfway) - 1.0, -1075), y);
        }
    }
    return q;
}

} // namespace

void useCorrectRounding(bool on) { roundCorrectly = on; }

bool correctRoundingUsed() { return roundCorrectly; }

double sin(double x) {
    if (!roundCorrectly || !reducible(x) || x == 0.0) {
        return std::sin(x);
    }
    DD s{};
    DD c{};
    sinCos(x, s, c);
    return s.hi;
}

double cos(double x) {
    // cos 0 is 1 exactly: the turn of every default orientation, made often, costs nothing.
    if (x == 0.0) {
        return 1.0;
    }
    if (!roundCorrectly || !reducible(x)) {
        return std::cos(x);
    }
    DD s{};
    DD c{};
    sinCos(x, s, c);
    return c.hi;
}

double atan2(double y, double x) {
    // Zeros, infinities and not-a-numbers: the C standard fixes each result, so every library agrees.
    if (!roundCorrectly || !std::isfinite(x) || !std::isfinite(y) || x == 0.0 || y == 0.0) {
        return std::atan2(y, x);
    }
    if (x > 0.0 && std::ilogb(y) - std::ilogb(x) < TINY_ANGLE_EXPONENT) {
        return tinyAngle(y, x);
    }
    // Scaled by a power of two (exactly) so that the products below neither overflow nor vanish.
    const int scale = -std::max(std::ilogb(x), std::ilogb(y));
    return atan2Of(DD{std::ldexp(y, scale), 0.0}, std::ldexp(x, scale));
}

double acos(double x) {
    if (!roundCorrectly || !(std::fabs(x) < 1.0)) {
        return std::acos(x); // 0 at 1, pi at -1, not a number beyond
    }
    // acos x = atan2(sqrt(1 - x^2), x), with 1 - x^2 = (1 - x)(1 + x) worked out exactly enough.
    const DD below = twoSum(1.0, -x);
    const DD above = twoSum(1.0, x);
    const DD rise = squareRoot(multiply(below, above));
    return atan2Of(rise, x);
}

} // namespace rounded
