#pragma once
// Sine, cosine, arc cosine and arc tangent rounded correctly, to the double nearest the true
// value: the same bits from every C library. The frame step calls these in place of <cmath>'s,
// whose last bit differs between systems (glibc and the Windows C runtime part in one result of a
// few hundred), so that a recording replays on each system as it was made on another.
//
// Each is worked out in double-double arithmetic (about 106 bits) and then rounded, with only
// +, -, *, / and sqrt, which IEEE 754 rounds the same way everywhere. Arguments the working does
// not cover (not numbers, infinities, sines and cosines of more than about a million) get
// <cmath>'s own result.

namespace rounded {

/// Switches the correct rounding on (the default) or off, where each function gives <cmath>'s own
/// result. A recording of the first format was made with <cmath>'s results on the system that made
/// it, and replays with them: its frames then come out bit for bit as they were recorded.
void useCorrectRounding(bool on);
/// Whether the functions round correctly now.
bool correctRoundingUsed();

double sin(double x);
double cos(double x);
/// The arc cosine in radians, [0, pi].
double acos(double x);
/// The angle of (x, y) in radians, (-pi, pi].
double atan2(double y, double x);

} // namespace rounded
