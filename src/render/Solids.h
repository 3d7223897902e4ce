#pragma once
// The solids the program draws -- sphere, cube and icosahedron -- as meshes with the very vertices,
// normals and vertex order that freeglut 3.4's glutSolidSphere, glutSolidCube and
// glutSolidIcosahedron send, so that a renderer draws the same pixels with no GLUT. Plain data: no GL.

#include "render/Mesh.h"

/// glutSolidSphere(radius, slices, stacks): a sphere of the given radius (object units) about the
/// origin, its poles on the z axis. stacks triangle strips, each (slices + 1) * 2 indices, from the
/// north pole down; slices * (stacks - 1) + 2 vertices. Empty (no vertices, no runs) when slices < 1
/// or stacks < 2, where freeglut draws nothing.
Mesh solidSphere(double radius, int slices, int stacks);

/// glutSolidCube(size): an axis-aligned cube of edge size (object units) about the origin. 24
/// vertices, four per face with the face's normal, and one run of 36 indices, two triangles a face.
Mesh solidCube(double size);

/// glutSolidIcosahedron(): the icosahedron of unit circumradius about the origin, flat-shaded. 60
/// vertices, three per face with the face's normal, and one run of 60 indices, 0 to 59 in order.
Mesh solidIcosahedron();
