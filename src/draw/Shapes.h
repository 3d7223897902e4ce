#pragma once
// The drawing that the balloon and the obstacles share: their sphere, its faceted shell and their
// lit material. Each sphere is tessellated once and replayed from then on; a sphere that covers
// few pixels is drawn from a coarser tessellation.

#include "math/RGBAcolor.h"

#include <vector>

/// Slices and stacks of every sphere drawn at full detail.
constexpr int SPHERE_DIVISIONS = 25;

/// Levels of detail of a sphere, full detail first.
constexpr int DETAIL_LEVELS = 3;
/// Slices and stacks of each level of detail.
constexpr int DETAIL_DIVISIONS[DETAIL_LEVELS] = {SPHERE_DIVISIONS, 12, 7};
/// A sphere whose projected radius is below DETAIL_PIXELS[k] pixels is drawn at level k + 1 or
/// coarser; at or above DETAIL_PIXELS[0] it is drawn at full detail.
constexpr double DETAIL_PIXELS[DETAIL_LEVELS - 1] = {7.0, 3.5};

/// Size of the faceted shell as a multiple of the radius.
constexpr double SHELL_SCALE = 1.1;

/// The level of detail (0 for full detail) of a sphere whose projected radius is pixelRadius
/// pixels; a radius that is not a number gets full detail.
int detailLevel(double pixelRadius);

/// Sets the coarsest level detailLevel may give (0 draws everything at full detail, as a frame
/// to compare with); DETAIL_LEVELS - 1 at start.
void limitDetail(int coarsest);

/// A solid sphere of the given radius at the origin at a level of detail: at level 0 with
/// SPHERE_DIVISIONS slices and stacks, computed for that radius; at a coarser level a unit sphere
/// of DETAIL_DIVISIONS[level] slices and stacks scaled to the radius. Geometry only.
void drawSphere(double radius, int level = 0);

/// A solid sphere of the given radius at the origin and, from version 3, the faceted shell
/// around it (an icosahedron of 1.1 times the radius) that makes a turn visible. Geometry only;
/// the level of detail is the sphere's, the shell is the same at every level.
void drawShelledSphere(double radius, int level = 0);

/// The faceted shell alone, from version 3 (nothing before), as drawShelledSphere draws it.
/// Geometry only.
void drawShellOf(double radius);

/// The scale drawSphere applies to the list of a level: 1 at full detail (the list is built at
/// the radius), the radius at a coarser level (the list is a unit sphere).
double sphereListScale(double radius, int level);

/// The vertices drawSphere(radius, level) sends, three floats each and each once, in the order its
/// mesh first sends them and exactly as it holds them (before the scale of a coarse level; a
/// zero of either sign as +0); a coarse level's are made once for all radii. Needs no renderer.
std::vector<float> sphereVertices(double radius, int level);

/// Sets the lit material of the balloon and the obstacles: the given ambient and diffuse colour,
/// a white specular highlight and a shininess of 50, on both faces.
void setSurfaceMaterial(const RGBAcolor& color);
