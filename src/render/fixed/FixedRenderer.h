#pragma once
// The fixed-function backend of the renderer door: OpenGL 1.x with GLU, the one place of the
// program that calls gl* and glu*. Needs a current GL context when its entries are called.

#include "render/Renderer.h"

/// The fixed-function backend's entries, for useRenderer.
const Renderer& fixedFunctionRenderer();

/// Takes the matrices (the top of each stack and its depth), the matrix mode and the viewport
/// from the driver into the backend's copies, for code that changed them with GL calls of its own
/// (a test setting up a view, say); the backend asks the driver nothing else of the kind.
void readFixedRendererState();
