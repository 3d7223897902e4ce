// Fuzzes the objects-file reader through its parse, which reports a failure instead of ending the
// process. Every accepted obstacle must be a sphere built by the size rule; every refusal must
// come with a message. A file the parse accepts is also read through the file reader, which must
// then append exactly the same obstacles (it ends the process only where the parse refuses). The
// messages hold printable text alone.

#include "FuzzSupport.h"

#include "sim/Objects.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every byte is printable text: the messages repeat pieces of the file escaped.
bool printable(const std::string& text) {
    for (const char ch : text) {
        if (ch < ' ' || ch > '~') {
            return false;
        }
    }
    return true;
}

// Equal, or both not a number (the parse refuses NaN, but a slip there must not hide here).
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void checkObstacle(const Object& o) {
    fuzzsupport::require(o.shape == ObjectShape::SPHERE, "an obstacle that is not a sphere");
    fuzzsupport::require(same(o.height, 2 * o.radius), "height is not twice the radius");
    fuzzsupport::require(same(o.enclosingSphere.radius, o.radius), "enclosing sphere radius");
    fuzzsupport::require(same(o.enclosingSphere.center.x, o.position.x) &&
                             same(o.enclosingSphere.center.y, o.position.y) &&
                             same(o.enclosingSphere.center.z, o.position.z),
                         "enclosing sphere centre");
    fuzzsupport::require(o.color.rgba[3] == 1.0f, "alpha is not 1");
    fuzzsupport::require(o.radius >= 0.0, "a negative radius was accepted");

    // The collision queries the balloon makes must be safe on whatever the file held.
    const Sphere probe(50.0, Vector3d(0.0, 0.0, 0.0));
    volatile bool hit = o.collidesWith(probe);
    volatile double x = o.getContactPt(probe).x;
    (void)hit;
    (void)x;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<Object> objects;
    std::string leadLine;
    std::string message;
    const bool ok = ObjectSet::parseObjects(in, objects, leadLine, message);
    fuzzsupport::require(ok == message.empty(), "a refusal without a message, or a message on success");
    fuzzsupport::require(printable(message) && printable(leadLine), "a message holds raw bytes of the file");
    for (const Object& o : objects) {
        checkObstacle(o);
    }

    if (!ok) {
        return 0;
    }
    static fuzzsupport::MemoryFile file;
    file.write(data, size);
    ObjectSet set;
    set.readObjects(file.path());
    fuzzsupport::require(set.size() == static_cast<int>(objects.size()),
                         "the file reader read other obstacles");
    for (int i = 0; i < set.size(); ++i) {
        fuzzsupport::require(same(set[i].position.x, objects[static_cast<size_t>(i)].position.x) &&
                                 same(set[i].radius, objects[static_cast<size_t>(i)].radius),
                             "the file reader read other values");
    }
    const int first = set.collidesWith(Sphere(50.0, Vector3d(250.0, -1750.0, 500.0)));
    fuzzsupport::require(first >= -1 && first < set.size(), "collision index out of range");
    return 0;
}
