#pragma once
// The fixed-function backend of the renderer door: OpenGL 1.x with GLU, the one place of the
// program that calls gl* and glu*. Needs a current GL context when its entries are called.

#include "render/Renderer.h"

/// The fixed-function backend's entries, for useRenderer.
const Renderer& fixedFunctionRenderer();
