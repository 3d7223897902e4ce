/*
 * Turns a balloon and camera state into text for the soak tests. The two check functions build a
 * table of named results and return the name of the first entry that failed, or an empty string
 * when all passed. Nothing here changes or keeps state, so a caller can run them after every frame
 * and call describe only for the failure message.
 */
#include "SoakChecks.h"

#include "math/Vector3d.h"
#include "scene/Camera.h"
#include "sim/Balloon.h"

#include <cmath>
#include <sstream>

namespace soaktest {

namespace {
// Multiplied by the balloon's radius: a radius of 50 allows a speed of 500.
constexpr double SPEED_LIMIT_RADII = 10.0;
constexpr double SPIN_LIMIT = 10.0; // radians per second
// Absolute slack, so that rounding in a speed clamped exactly to its limit does not count as a
// failure.
constexpr double LIMIT_TOLERANCE = 1e-6;

bool finite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Check {
    const char* name;
    bool ok;
};

// Table order decides which fault is reported when several entries fail.
template <size_t N> std::string firstFailed(const Check (&checks)[N]) {
    for (const Check& check : checks) {
        if (!check.ok) {
            return check.name;
        }
    }
    return "";
}
} // namespace

std::string firstNonFinite(const Balloon& b, const Camera& c) {
    const Quaternion& q = b.orientation;
    // A NaN component makes this NaN and fails the unit-length check too, but the finiteness entry
    // comes first and names the cause.
    const double qLength = std::sqrt(q.s * q.s + Vector3d::dot(q.v, q.v));
    const Check checks[] = {
        {"balloon.radius", std::isfinite(b.radius)},
        {"balloon.position", finite(b.position)},
        {"balloon.velocity", finite(b.velocity)},
        {"balloon.orientation", std::isfinite(q.s) && finite(q.v)},
        {"balloon.angularVelocity", finite(b.angularVelocity)},
        {"balloon.orientation is not a unit quaternion", std::fabs(qLength - 1.0) < 1e-9},
        {"camera.center", finite(c.center)},
        {"camera.target", finite(c.target)},
        {"camera.eye", finite(c.eye)},
        {"camera.angle", std::isfinite(c.angle)},
        {"camera.elevation", std::isfinite(c.elevation)},
        {"camera.baseDistance", std::isfinite(c.baseDistance)},
        {"camera.trueDistance", std::isfinite(c.trueDistance)},
    };
    return firstFailed(checks);
}

std::string firstBrokenLimit(const Balloon& b) {
    // Comparisons with NaN are false, so a NaN speed or spin also fails here.
    const Check checks[] = {
        {"balloon speed over the limit",
         b.velocity.length() <= SPEED_LIMIT_RADII * b.radius + LIMIT_TOLERANCE},
        {"balloon spin over the limit", b.angularVelocity.length() <= SPIN_LIMIT + LIMIT_TOLERANCE},
    };
    return firstFailed(checks);
}

std::string describe(const Balloon& b, const Camera& c) {
    std::ostringstream out;
    // Seventeen significant digits identify a double exactly, so a printed state can be
    // reproduced.
    out.precision(17);
    const auto put = [&out](const char* name, const Vector3d& v) {
        out << name << " (" << v.x << ", " << v.y << ", " << v.z << ") ";
    };
    put("position", b.position);
    put("velocity", b.velocity);
    put("spin", b.angularVelocity);
    out << "orientation (" << b.orientation.s << ", " << b.orientation.v.x << ", " << b.orientation.v.y
        << ", " << b.orientation.v.z << ") ";
    put("eye", c.eye);
    out << "distance " << c.trueDistance;
    return out.str();
}

} // namespace soaktest
