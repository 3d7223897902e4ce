#pragma once
// The browser's backend of the renderer door: WebGL2 (OpenGL ES 3.0) with the fixed-function
// pipeline that the program relies on emulated in one shader program, and GL's state rules
// kept on the CPU (a material, a light, the colour or a switch set once stays set).

#include "render/Renderer.h"

/// Builds the backend's shader program and buffers in the WebGL2 context current now; false,
/// and why on standard error, when the context cannot run them.
bool startWebGl2Renderer();

/// The backend's entries, for useRenderer once startWebGl2Renderer has succeeded.
const Renderer& webGl2Renderer();
