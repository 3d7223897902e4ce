#include "render/GlErrors.h"

#include "render/Renderer.h"

#include <iostream>

namespace {
// The error codes of the graphics library, as glGetError gives them.
enum : unsigned {
    NO_ERROR_CODE = 0,
    INVALID_ENUM = 0x0500,
    INVALID_VALUE = 0x0501,
    INVALID_OPERATION = 0x0502,
    STACK_OVERFLOW = 0x0503,
    STACK_UNDERFLOW = 0x0504,
    OUT_OF_MEMORY = 0x0505,
};

const char* errorText(unsigned code) {
    switch (code) {
    case INVALID_ENUM: return "Invalid enumerated type as argument.";
    case INVALID_VALUE: return "Argument out of range.";
    case INVALID_OPERATION: return "Invalid operation for current state.";
    case STACK_OVERFLOW: return "Stack overflow.";
    case STACK_UNDERFLOW: return "Stack underflow.";
    case OUT_OF_MEMORY: return "Out of memory.";
    default: return nullptr;
    }
}
} // namespace

void checkGLerror(const std::string& checkpoint) { reportGLerrors(checkpoint, renderer().nextError); }

void reportGLerrors(const std::string& checkpoint, unsigned (*nextError)()) {
    unsigned code = nextError();
    if (code == NO_ERROR_CODE) {
        return;
    }
    std::cerr << "OpenGL error detected: At checkpoint " << checkpoint << std::endl;
    // OpenGL keeps one flag per kind of error, so a handful of rounds drains them all; the bound
    // only guards against a broken driver that never stops reporting.
    for (int round = 0; code != NO_ERROR_CODE && round < 64; ++round) {
        const char* message = errorText(code);
        if (message != nullptr) {
            std::cerr << "    " << message << std::endl;
        } else {
            std::cerr << "    Unknown error code: " << code << std::endl;
        }
        code = nextError();
    }
    std::cerr.flush();
}
