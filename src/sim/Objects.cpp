/*
 * Turns the records of an objects file into obstacles and tests a sphere against them. Text flows
 * from a stream through parseObjects into a temporary list, and readObjects appends that list to
 * the set only once the whole input has parsed. Collision queries then work from each obstacle's
 * enclosing sphere, which the constructor derives from radius and position, so changing either
 * later calls for setEnclosingSphere again.
 */
#include "sim/Objects.h"

#include "base/Files.h"
#include "base/Utf16Text.h"
#include "base/Utilities.h"
#include "sim/ObjectsFile.h"

#include <fstream>
#include <iostream>

Object::Object()
    : shape(ObjectShape::POINT), position(0.0, 0.0, 0.0), radius(0.0), height(0.0), heading(0.0),
      color(1.0f, 1.0f, 1.0f, 1.0f), enclosingSphere() {}

Object::Object(ObjectShape shape_, const Vector3d& position_, double radius_, double height_, double heading_,
               const RGBAcolor& color_)
    : shape(shape_), position(position_), radius(radius_), height(height_), heading(heading_), color(color_),
      enclosingSphere() {
    // The size rule overrides the height passed in: a SPHERE of radius 3 gets height 6 whatever
    // height_ says. POINT and CUBE pass this switch but are still refused by setEnclosingSphere
    // below.
    switch (shape) {
    case ObjectShape::POINT:
        radius = 0.0;
        height = 0.0;
        break;
    case ObjectShape::CUBE:
    case ObjectShape::SPHERE: height = 2.0 * radius; break;
    default: error("Constructor for this type not implemented", true);
    }
    setEnclosingSphere();
}

void Object::setEnclosingSphere() {
    if (shape != ObjectShape::SPHERE) {
        error("Internal error -- Only spheres implemented", true);
    }
    enclosingSphere = Sphere(radius, position);
}

bool Object::collidesWith(const Sphere& s) const {
    if (shape != ObjectShape::CUBE && shape != ObjectShape::SPHERE) {
        error("Internal error in collidesWith", true);
    }
    return enclosingSphere.collidesWith(s);
}

// Depends only on the direction between the centres, not on the depth of overlap;
// Balloon::collisionResponse takes its bounce direction from this point.
Vector3d Object::getContactPt(const Sphere& s) const { return s.surfacePointTo(enclosingSphere.getCenter()); }

// Order decides between several overlaps: if obstacles 2 and 5 both touch s, the result is 2.
int ObjectSet::collidesWith(const Sphere& s) const {
    for (int k = 0; k < size(); ++k) {
        if ((*this)[k].collidesWith(s)) {
            return k;
        }
    }
    return -1;
}

bool ObjectSet::parseObjects(std::istream& in, std::vector<Object>& out, std::string& leadLine,
                             std::string& message) {
    std::vector<ObjectRecord> records;
    const bool whole = parseObjectRecords(in, records, leadLine, message);
    // Runs even after a failed parse, so the records before the failure still reach out.
    for (const ObjectRecord& r : records) {
        out.push_back(Object(r.shape, r.position, r.radius, r.height, r.heading, r.color));
    }
    return whole;
}

void ObjectSet::readObjects(const std::string& fileName) {
    // Only a regular file (or a link to one) is read: a FIFO would wait for a writer for ever and
    // a device such as /dev/zero would never end.
    std::ifstream in;
    int reason = 0;
    const FileKind kind = openRegularFile(in, fileName, std::ios::in, &reason);
    if (kind != FileKind::Regular) {
        std::cerr << "File: " << fileName << std::endl;
        error("Cannot open object file" + openFailureDetail(kind, reason), true);
    }

    // Where the system's editors write text in UTF-16, it is read as the text it holds.
    const Utf16Order order = utf16TextFilesAccepted() ? takeUtf16Mark(*in.rdbuf()) : Utf16Order::NONE;
    Utf16Reader decoded(*in.rdbuf(), order);
    // The cast gives both branches one pointer type. The stream does not own its buffer, so
    // decoded and in must outlive text.
    std::istream text(order != Utf16Order::NONE ? static_cast<std::streambuf*>(&decoded) : in.rdbuf());

    std::vector<Object> read;
    std::string leadLine;
    std::string message;
    if (!parseObjects(text, read, leadLine, message)) {
        if (!leadLine.empty()) {
            std::cerr << leadLine << std::endl;
        }
        error(message, true);
    }
    objects.insert(objects.end(), read.begin(), read.end());
}
