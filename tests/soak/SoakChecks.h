#pragma once
// Checks shared by the soak tests: the balloon's and the camera's state stays finite and, after
// a simulation step, within the motion limits.

#include <string>

class Balloon;
class Camera;

namespace soaktest {

/// The first field of the balloon or the camera that is not a finite number, or a balloon
/// orientation that is not a unit quaternion; empty when there is none.
std::string firstNonFinite(const Balloon& b, const Camera& c);

/// The first motion limit the balloon breaks (speed 10 radii per second, spin 10 radians per
/// second), as a step leaves them; empty when it keeps both.
std::string firstBrokenLimit(const Balloon& b);

/// Position, velocity, spin, orientation, eye and camera distance, for a failure message.
std::string describe(const Balloon& b, const Camera& c);

} // namespace soaktest
