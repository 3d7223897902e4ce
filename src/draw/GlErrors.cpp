#include "draw/GlErrors.h"

#include <GL/gl.h>

#include <iostream>

namespace {
const char* glErrorMessage(GLenum code) {
    switch (code) {
    case GL_INVALID_ENUM: return "Invalid enumerated type as argument.";
    case GL_INVALID_VALUE: return "Argument out of range.";
    case GL_INVALID_OPERATION: return "Invalid operation for current state.";
    case GL_STACK_OVERFLOW: return "Stack overflow.";
    case GL_STACK_UNDERFLOW: return "Stack underflow.";
    case GL_OUT_OF_MEMORY: return "Out of memory.";
    default: return nullptr;
    }
}
} // namespace

void checkGLerror(const std::string& checkpoint) {
    reportGLerrors(checkpoint, [] { return static_cast<unsigned>(glGetError()); });
}

void reportGLerrors(const std::string& checkpoint, unsigned (*nextError)()) {
    GLenum code = nextError();
    if (code == GL_NO_ERROR) {
        return;
    }
    std::cerr << "OpenGL error detected: At checkpoint " << checkpoint << std::endl;
    // OpenGL keeps one flag per kind of error, so a handful of rounds drains them all; the bound
    // only guards against a broken driver that never stops reporting.
    for (int round = 0; code != GL_NO_ERROR && round < 64; ++round) {
        const char* message = glErrorMessage(code);
        if (message != nullptr) {
            std::cerr << "    " << message << std::endl;
        } else {
            std::cerr << "    Unknown error code: " << static_cast<unsigned>(code) << std::endl;
        }
        code = nextError();
    }
    std::cerr.flush();
}
