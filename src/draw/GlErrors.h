#pragma once
// The report of pending OpenGL errors at a checkpoint of the drawing.

#include <string>

/// Lists every pending OpenGL error under the checkpoint's name on standard error.
void checkGLerror(const std::string& checkpoint);
/// The body of checkGLerror with the error source passed in (glGetError in the program), so the
/// listing of several pending errors can be checked on drivers that keep only one.
void reportGLerrors(const std::string& checkpoint, unsigned (*nextError)());
