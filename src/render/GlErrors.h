#pragma once
// The report of pending errors of the graphics library at a checkpoint of the drawing.

#include <string>

/// Lists every pending error of the renderer (Renderer::nextError) under the checkpoint's name on
/// standard error.
void checkGLerror(const std::string& checkpoint);
/// The body of checkGLerror with the error source passed in, so the listing of several pending
/// errors can be checked on drivers that keep only one.
void reportGLerrors(const std::string& checkpoint, unsigned (*nextError)());
