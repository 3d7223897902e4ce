#pragma once
// The objects file read into plain records: a count, then one record per obstacle. No drawing
// and no obstacle is built here; ObjectSet makes its obstacles from the records.

#include "math/RGBAcolor.h"
#include "math/Vector3d.h"

#include <istream>
#include <string>
#include <vector>

/// Most records an objects file may hold: about as many obstacles as this program still draws at
/// an interactive rate on a software renderer.
constexpr int MAX_OBJECTS = 10000;

/// The kinds of obstacle. Scoped (ObjectShape::POINT), so that the names do not meet those of the
/// Windows headers, which declare a POINT type of their own.
enum class ObjectShape { POINT = 0, CUBE = 1, CONE = 2, SPHERE = 3, CYLINDER = 4 };

/// One record of the objects file, as the file gives it.
struct ObjectRecord {
    ObjectShape shape = ObjectShape::POINT;
    Vector3d position;
    double radius = 0.0;
    double height = 0.0;
    /// Turn about z in degrees.
    double heading = 0.0;
    RGBAcolor color;
};

/// Reads the record count and the records from in, checks every token (decimal numbers, a radius
/// of 0 or more, at most 64 characters each; a UTF-8 byte-order mark before the count is
/// skipped), the shape keywords and the rule that only spheres can be built, and appends the
/// records to out. On the first failure it stops and returns false with the line to write before
/// the fatal report in leadLine (empty when there is none, no line end) and the report's text in
/// message; out then holds only the records before it.
bool parseObjectRecords(std::istream& in, std::vector<ObjectRecord>& out, std::string& leadLine,
                        std::string& message);
