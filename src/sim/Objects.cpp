#include "sim/Objects.h"

#include "base/Utilities.h"
#include "scene/ViewVolume.h"
#include "sim/Shapes.h"

#include <GL/gl.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {
/// Largest magnitude a number of the objects file may have, in world units or degrees: far
/// beyond any scene, and small enough that every value (and 1.1 times a radius) still fits the
/// floats that OpenGL is handed when drawing.
constexpr double MAX_MAGNITUDE = 1e30;

/// The nine numbers of a record, in file order.
constexpr int RECORD_NUMBERS = 9;
const char* const FIELD_NAMES[RECORD_NUMBERS] = {"heading", "x",   "y",     "z",   "radius",
                                                 "height",  "red", "green", "blue"};
/// Fields from this index on are colour components, read as floats.
constexpr int FIRST_COLOR_FIELD = 6;

const char* const SHAPE_WORDS[] = {"POINT", "CUBE", "CONE", "SPHERE", "CYLINDER"};

bool shapeFromWord(const std::string& word, ObjectShape& shape) {
    for (int k = 0; k < 5; ++k) {
        if (word == SHAPE_WORDS[k]) {
            shape = static_cast<ObjectShape>(k);
            return true;
        }
    }
    return false;
}

enum class NumberCheck { OK, NOT_A_NUMBER, OUT_OF_RANGE };

// Whole-token conversions: "12abc" is no number, as a token is everything between blanks.
NumberCheck checkValue(const std::string& token, const char* end, double value) {
    if (end != token.c_str() + token.size() || std::isnan(value)) {
        return NumberCheck::NOT_A_NUMBER;
    }
    if (!(std::fabs(value) <= MAX_MAGNITUDE)) {
        return NumberCheck::OUT_OF_RANGE;
    }
    return NumberCheck::OK;
}

NumberCheck parseDouble(const std::string& token, double& value) {
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return checkValue(token, end, value);
}

NumberCheck parseFloat(const std::string& token, float& value) {
    char* end = nullptr;
    value = std::strtof(token.c_str(), &end);
    return checkValue(token, end, value);
}

std::string recordPrefix(int record) {
    return "Bad number in record " + std::to_string(record) + " of object file: ";
}

std::string quoted(const std::string& token) { return "\"" + token + "\""; }

// The count must be a whole decimal number in the range of an int; anything else would leave
// the number of records to read undefined.
bool parseCount(std::istream& in, int& count, std::string& message) {
    std::string token;
    if (!(in >> token)) {
        message = "Missing record count in object file: the file is empty";
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(token.c_str(), &end, 10);
    if (end != token.c_str() + token.size()) {
        message = "Bad record count in object file: " + quoted(token) + " is not a whole number";
        return false;
    }
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        message = "Bad record count in object file: " + quoted(token) + " is out of range";
        return false;
    }
    count = static_cast<int>(value);
    return true;
}
} // namespace

Object::Object()
    : shape(POINT), position(0.0, 0.0, 0.0), radius(0.0), height(0.0), heading(0.0),
      color(1.0f, 1.0f, 1.0f, 1.0f), enclosingSphere() {}

Object::Object(ObjectShape shape_, const Vector3d& position_, double radius_, double height_, double heading_,
               const RGBAcolor& color_)
    : shape(shape_), position(position_), radius(radius_), height(height_), heading(heading_), color(color_),
      enclosingSphere() {
    switch (shape) {
    case POINT:
        radius = 0.0;
        height = 0.0;
        break;
    case CUBE:
    case SPHERE: height = 2.0 * radius; break;
    default: error("Constructor for this type not implemented", true);
    }
    setEnclosingSphere();
}

void Object::setEnclosingSphere() {
    if (shape != SPHERE) {
        error("Internal error -- Only spheres implemented", true);
    }
    enclosingSphere = Sphere(radius, position);
}

bool Object::collidesWith(const Sphere& s) const {
    if (shape != CUBE && shape != SPHERE) {
        error("Internal error in collidesWith", true);
    }
    return enclosingSphere.collidesWith(s);
}

Vector3d Object::getContactPt(const Sphere& s) const { return s.surfacePointTo(enclosingSphere.getCenter()); }

void Object::draw() const {
    if (shape != SPHERE) {
        error("Internal error -- Can only draw spheres", true);
    }
    // An obstacle wholly outside the view, shell included, would be clipped away whole.
    if (ViewVolume::current().excludesSphere(position, SHELL_SCALE * radius)) {
        return;
    }
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    glRotatef(static_cast<float>(heading), 0.0f, 0.0f, 1.0f);
    drawShelledSphere(radius);
    glPopMatrix();
}

void Object::render() const {
    setSurfaceMaterial(color);
    draw();
}

int ObjectSet::collidesWith(const Sphere& s) const {
    for (int k = 0; k < size(); ++k) {
        if ((*this)[k].collidesWith(s)) {
            return k;
        }
    }
    return -1;
}

void ObjectSet::draw() const {
    for (const Object& object : objects) {
        object.draw();
    }
}

void ObjectSet::render() const {
    for (const Object& object : objects) {
        object.render();
    }
}

bool ObjectSet::parseObjects(std::istream& in, std::vector<Object>& out, std::string& leadLine,
                             std::string& message) {
    leadLine.clear();
    message.clear();

    int count = 0;
    if (!parseCount(in, count, message)) {
        return false;
    }

    // A count of 0 or less means no records; whatever follows the counted records is never read.
    for (int index = 0; index < count; ++index) {
        const int record = index + 1;
        // At the end of the file the shape word reads as empty and fails here, naming nothing.
        std::string word;
        in >> word;
        ObjectShape shape = POINT;
        if (!shapeFromWord(word, shape)) {
            leadLine = "Shape name: " + word;
            message = "Invalid shape in object file (must be SPHERE or CONE)";
            return false;
        }

        double numbers[FIRST_COLOR_FIELD] = {};
        float rgb[RECORD_NUMBERS - FIRST_COLOR_FIELD] = {};
        for (int field = 0; field < RECORD_NUMBERS; ++field) {
            std::string token;
            if (!(in >> token)) {
                message = recordPrefix(record) + FIELD_NAMES[field] + " is missing";
                return false;
            }
            const NumberCheck check = field < FIRST_COLOR_FIELD
                                          ? parseDouble(token, numbers[field])
                                          : parseFloat(token, rgb[field - FIRST_COLOR_FIELD]);
            if (check == NumberCheck::NOT_A_NUMBER) {
                message =
                    recordPrefix(record) + FIELD_NAMES[field] + " is " + quoted(token) + ", not a number";
                return false;
            }
            if (check == NumberCheck::OUT_OF_RANGE) {
                message = recordPrefix(record) + FIELD_NAMES[field] + " is " + quoted(token) +
                          ", out of range (more than 1e30 in size)";
                return false;
            }
        }

        // Only spheres can be built: the other shapes fail as their construction would, but
        // without ending the process here.
        if (shape == CONE || shape == CYLINDER) {
            message = "Constructor for this type not implemented";
            return false;
        }
        if (shape != SPHERE) {
            message = "Internal error -- Only spheres implemented";
            return false;
        }

        const double heading = numbers[0];
        const Vector3d position(numbers[1], numbers[2], numbers[3]);
        const double radius = numbers[4];
        const double height = numbers[5];
        const RGBAcolor color(rgb[0], rgb[1], rgb[2], 1.0f);
        out.push_back(Object(shape, position, radius, height, heading, color));
    }
    return true;
}

void ObjectSet::readObjects(const std::string& fileName) {
    // A directory opens like a file on Linux but cannot be read: treat it as unopenable too.
    std::ifstream in(fileName);
    if (in) {
        in.peek();
    }
    if (!in || in.bad()) {
        std::cerr << "File: " << fileName << std::endl;
        error("Cannot open object file", true);
    }

    std::vector<Object> read;
    std::string leadLine;
    std::string message;
    if (!parseObjects(in, read, leadLine, message)) {
        if (!leadLine.empty()) {
            std::cerr << leadLine << std::endl;
        }
        error(message, true);
    }
    objects.insert(objects.end(), read.begin(), read.end());
}
