// Steps the balloon among the obstacles with the program's own frame step, the camera following
// it, for a number of frames from inputs fixed in advance, and prints every frame's checksum (the
// one a recording keeps) and its state by the bits of its fields: one line per frame. The same
// program built for Linux and for Windows must print the same lines; the first line that differs
// names the frame, and its columns the fields, where the two parted.
//
// It then prints, in the same way, the mathematical functions that the step calls over a spread of
// arguments, so that a difference can be traced to the function that makes it.
//
// Usage: step_trace OBJECTS_FILE FRAMES
#include "base/Utilities.h"
#include "math/Angles.h"
#include "math/RoundedMath.h"
#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"
#include "sim/step/Rules.h"
#include "sim/step/Step.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

class Line {
public:
    void add(const char* name, double v) { text += std::string(" ") + name + "=" + hex(bitsOf(v)); }
    void add(const char* name, float v) { text += std::string(" ") + name + "=" + hex(bitsOf(v)); }
    void add(const char* name, const Vector3d& v) {
        const std::string n(name);
        add((n + ".x").c_str(), v.x);
        add((n + ".y").c_str(), v.y);
        add((n + ".z").c_str(), v.z);
    }
    void print() const { std::printf("%s\n", text.c_str()); }
    std::string text;

private:
    static std::string hex(std::uint64_t bits) {
        char out[24];
        std::snprintf(out, sizeof out, "%016" PRIx64, bits);
        return out;
    }
};

void printState(long long frame, const Balloon& b, const Camera& c) {
    Line line;
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08" PRIx32, frameStateChecksum(captureFrameState()));
    line.text = "frame " + std::to_string(frame) + " checksum=" + checksum;
    line.add("position", b.position);
    line.add("velocity", b.velocity);
    line.add("orientation.s", b.orientation.s);
    line.add("orientation.v", b.orientation.v);
    line.add("angularVelocity", b.angularVelocity);
    line.add("eye", c.eye);
    line.add("angle", c.angle);
    line.add("elevation", c.elevation);
    line.add("baseDistance", c.baseDistance);
    line.add("trueDistance", c.trueDistance);
    line.text += " zoom=" + std::to_string(Camera::zoomInCount) + "/" + std::to_string(Camera::zoomOutCount);
    line.print();
}

// The inputs of frame n: pushes, boosts, turns and zooms that come back at different periods, so
// that the balloon meets the board, the obstacles and the sky's walls in the frames traced.
void applyInputs(long long n, Balloon& balloon, Camera& camera) {
    if (n % 7 == 0) {
        balloon.addImpulse(300.0 + static_cast<double>(n % 50),
                           40.0 * rounded::sin(0.01 * static_cast<double>(n)), camera.eye);
    }
    if (n % 45 == 0) {
        balloon.addBoost();
    }
    if (n % 11 == 0) {
        camera.rotate(n % 22 == 0 ? 3.0 : -1.5);
    }
    if (n % 97 == 0) {
        camera.elevate(n % 194 == 0 ? 4.0 : -6.0);
    }
    if (n % 301 == 0) {
        camera.zoomOut(n % 602 == 0 ? 1.1 : 1.0 / 1.1);
    }
}

void printFunctions() {
    for (int i = -400; i <= 400; ++i) {
        const double x = i * 0.0173;
        const double u = i / 400.0;
        Line line;
        line.text = "math " + std::to_string(i);
        line.add("sin", rounded::sin(x * 7.0));
        line.add("cos", rounded::cos(x * 7.0));
        line.add("acos", rounded::acos(u));
        line.add("atan2", rounded::atan2(x, 1.0 - u));
        line.add("sqrt", std::sqrt(std::fabs(x) * 1e3));
        line.add("sinDeg", rounded::sin(toRadians(x * 30.0)));
        line.add("cosDeg", rounded::cos(toRadians(x * 30.0)));
        line.print();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: step_trace OBJECTS_FILE FRAMES\n");
        return 2;
    }
    const long long frames = std::atoll(argv[2]);
    setVersion(3);
    World world(SKY_BOX_BOUNDS, BOARD_BOUNDS, BOARD_SQUARES, BOARD_SQUARES);
    Balloon balloon(50.0, BALLOON_START);
    ObjectSet objects;
    objects.readObjects(argv[1]);
    Camera camera(balloon.position, 315.0, 35.0, 2000.0, 30.0f, 800.0f / 600.0f, 50.0f, 100000.0f);
    camera.setTrueDistance(4.0 * camera.baseDistance);
    double speedupFactor = 1.0;
    bool isPaused = false;
    bool overlayShown = false;
    bindStepScene(StepScene{&world, &balloon, &objects, &camera, &speedupFactor, &isPaused, &overlayShown});

    for (long long n = 0; n < frames; ++n) {
        applyInputs(n, balloon, camera);
        // A faster animation now and then, which cuts the step into sub-steps.
        speedupFactor = n % 1000 < 200 ? 2.5 : 1.0;
        stepScene(1.0 / 60.0);
        printState(n, balloon, camera);
    }
    printFunctions();
    return 0;
}
