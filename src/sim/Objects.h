#pragma once
// The fixed obstacles read from the objects file: only spheres can be built.

#include "math/RGBAcolor.h"
#include "math/Sphere.h"
#include "math/Vector3d.h"
#include "sim/ObjectsFile.h"

#include <istream>
#include <string>
#include <vector>

class OcclusionGrid;
class ShadowOutline;
class ViewVolume;
struct ShadowCache;

class Object {
public:
    ObjectShape shape;
    Vector3d position;
    double radius;
    /// Twice the radius for CUBE and SPHERE, 0 for POINT; nothing reads it.
    double height;
    /// Turn about z in degrees, applied when drawing.
    double heading;
    RGBAcolor color;
    Sphere enclosingSphere;

    /// A white POINT at the origin with sizes 0; a default value only.
    Object();
    /// Stores the values, applies the size rule of the shape and sets the enclosing sphere;
    /// fatal for every shape but SPHERE.
    Object(ObjectShape shape_, const Vector3d& position_, double radius_, double height_, double heading_,
           const RGBAcolor& color_);

    /// The collision sphere: radius at position; fatal unless the shape is SPHERE.
    void setEnclosingSphere();
    /// True when s overlaps the enclosing sphere.
    bool collidesWith(const Sphere& s) const;
    /// The point of s's surface facing this obstacle's centre.
    Vector3d getContactPt(const Sphere& s) const;
    /// Geometry only, no material; nothing is sent when the obstacle lies wholly outside the view.
    void draw() const;
    /// The same, against a view volume already taken from the current matrices; the sphere's
    /// level of detail follows its projected radius in that view.
    void draw(const ViewVolume& view) const;
    /// Its shadow under the current model-view, which holds the flattening column-major matrix
    /// shadowMat: the outline of the flattened sphere at its level of detail (kept in
    /// outlines[level], made on first use when mayMake) or else the flattened sphere itself, which
    /// covers the same pixels, and from version 3 the flattened shell. Geometry only; nothing is
    /// sent when the shadow lies wholly outside the view. True when it made an outline.
    bool drawShadow(const ViewVolume& view, const float* shadowMat, ShadowOutline* outlines, bool mayMake,
                    bool frontOnly = false) const;
    /// Sets the obstacle's material, then draws.
    void render() const;
    /// The same, against a view volume already taken from the current matrices.
    void render(const ViewVolume& view) const;
};

class ObjectSet {
public:
    std::vector<Object> objects;

    ObjectSet() = default;

    /// Index of the first obstacle overlapping s, or -1.
    int collidesWith(const Sphere& s) const;
    /// Asked between obstacles while they are drawn; true leaves the rest of them undrawn.
    using StopCheck = bool (*)();

    /// Every obstacle's geometry in the order of the file, each tested against one view volume of
    /// the current matrices.
    void draw() const;
    /// Every obstacle's shadow (Object::drawShadow) in the order of the file, under the current
    /// model-view, which holds the flattening matrix shadowMat; stop (if given) is asked every
    /// few obstacles. The outlines are kept in cache (the drawing's, from call to call) while
    /// shadowMat stays the same;
    /// new ones are made for at most budgetMs milliseconds a call, or half the time since the
    /// last call if that is longer (up to a quarter of a second), so that a first view of many
    /// obstacles does not stall; the others come in later frames, drawn meanwhile as flattened
    /// spheres, which cover the same pixels.
    /// With covers (the obstacles' bodies already drawn, as render recorded them), a shadow whose
    /// flattened bounding box lies wholly behind them is not sent: it must then be drawn with
    /// GL_LESS, so that it loses every tie with a body as it would have drawn before the body.
    /// With frontOnly (the eye above the shadows' plane) each outline is sent in the one
    /// winding that faces the eye.
    void drawShadows(const float* shadowMat, ShadowCache& cache, StopCheck stop, double budgetMs,
                     const OcclusionGrid* covers = nullptr, bool frontOnly = false) const;
    /// Every obstacle with its material, nearest first, each tested against one view volume;
    /// with skipHidden, one wholly behind those drawn before it (OcclusionGrid) is not sent.
    /// stop (if given) is asked every few obstacles.
    void render(StopCheck stop = nullptr) const;
    /// The same against the frame's view volume, already taken from the current matrices; those
    /// drawn are recorded in covers when it is given (made for that view), in a grid of the
    /// call's own otherwise. With skipHidden false every obstacle in the view is sent (a frame to
    /// compare with). Returns how many it left out as hidden.
    int render(const ViewVolume& view, StopCheck stop, OcclusionGrid* covers = nullptr,
               bool skipHidden = true) const;
    /// Appends the obstacles of the objects file; every failure is fatal: the lead line (if any)
    /// goes to standard error, then the message through error. Only a regular file or a link to
    /// one is opened: anything else (a FIFO, a device, a socket, a directory) is named and refused.
    void readObjects(const std::string& fileName);

    /// The whole parsing path of readObjects without ending the process (a seam for fuzzing and
    /// tests): reads the record count and the records from in, checks every token (decimal
    /// numbers, a radius of 0 or more, at most 64 characters each; a UTF-8 byte-order mark before
    /// the count is skipped), the shape keywords and the rule that only spheres can be built
    /// (without building any other shape), and appends the obstacles to out. On the first
    /// failure it stops and returns false with the line readObjects writes before the fatal
    /// report in leadLine (empty when there is none, no line end) and the report's text in
    /// message; out then holds only the records before it.
    static bool parseObjects(std::istream& in, std::vector<Object>& out, std::string& leadLine,
                             std::string& message);

    int size() const { return static_cast<int>(objects.size()); }

    Object& operator[](int i) { return objects[static_cast<size_t>(i)]; }
    const Object& operator[](int i) const { return objects[static_cast<size_t>(i)]; }
};
