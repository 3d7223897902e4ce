#pragma once
// The circle constant and the conversions between degrees and radians, shared by every layer.

/// Pi to the precision of a double.
constexpr double PI = 3.141592653589793;
/// Pi / 2, a right angle in radians.
constexpr double HALF_PI = 1.5707963267948966;

/// Degrees to radians.
constexpr double toRadians(double deg) { return deg * PI / 180.0; }
