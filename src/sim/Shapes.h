#pragma once
// The drawing that the balloon and the obstacles share: their sphere, its faceted shell and their
// lit material. Each sphere is tessellated once per radius and replayed from then on.

#include "math/RGBAcolor.h"

/// Slices and stacks of every drawn sphere.
constexpr int SPHERE_DIVISIONS = 25;

/// Size of the faceted shell as a multiple of the radius.
constexpr double SHELL_SCALE = 1.1;

/// A solid sphere of the given radius at the origin (SPHERE_DIVISIONS slices and stacks).
/// Geometry only.
void drawSphere(double radius);

/// A solid sphere of the given radius at the origin and, from version 3, the faceted shell
/// around it (an icosahedron of 1.1 times the radius) that makes a turn visible. Geometry only.
void drawShelledSphere(double radius);

/// Sets the lit material of the balloon and the obstacles: the given ambient and diffuse colour,
/// a white specular highlight and a shininess of 50, on both faces.
void setSurfaceMaterial(const RGBAcolor& color);
