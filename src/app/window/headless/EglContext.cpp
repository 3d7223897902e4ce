#include "app/window/headless/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

namespace {
// What the context holds while it is open.
struct EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
};
EglState egl;

// The buffers of the program's window under X: the frames are the same only with the same
// depth resolution (the occlusion grid reads it) and a stencil buffer for the shadows.
constexpr EGLint COLOR_BITS = 8;
constexpr EGLint DEPTH_BITS = 24;
constexpr EGLint STENCIL_BITS = 8;

bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

EGLint configValue(EGLConfig config, EGLint attribute) {
    EGLint value = -1;
    eglGetConfigAttrib(egl.display, config, attribute, &value);
    return value;
}

// The first of EGL's choices whose buffers are exactly those of the window: EGL counts a larger
// buffer as matching a request for at least so many bits.
bool chooseConfig() {
    // The attributes in their pairs of name and value.
    // clang-format off
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, COLOR_BITS,
                             EGL_GREEN_SIZE, COLOR_BITS,
                             EGL_BLUE_SIZE, COLOR_BITS,
                             EGL_DEPTH_SIZE, DEPTH_BITS,
                             EGL_STENCIL_SIZE, STENCIL_BITS,
                             EGL_NONE};
    // clang-format on
    EGLint count = 0;
    if (!eglChooseConfig(egl.display, wanted, nullptr, 0, &count) || count <= 0) {
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(egl.display, wanted, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i) {
        const EGLConfig c = configs[static_cast<std::size_t>(i)];
        if (configValue(c, EGL_RED_SIZE) == COLOR_BITS && configValue(c, EGL_GREEN_SIZE) == COLOR_BITS &&
            configValue(c, EGL_BLUE_SIZE) == COLOR_BITS && configValue(c, EGL_DEPTH_SIZE) == DEPTH_BITS &&
            configValue(c, EGL_STENCIL_SIZE) == STENCIL_BITS && configValue(c, EGL_SAMPLES) == 0) {
            egl.config = c;
            return true;
        }
    }
    return false;
}

EGLSurface makeSurface(int width, int height) {
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(egl.display, egl.config, size);
}

// Opens the surfaceless display, or says why not.
bool openDisplay(std::string& why) {
    // The platform is a client extension: asked of no display.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        why =
            "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless; Mesa's libegl-mesa0 has it)";
        return false;
    }
    egl.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, &major, &minor)) {
        why = "EGL's surfaceless display cannot be opened";
        egl.display = EGL_NO_DISPLAY;
        return false;
    }
    return true;
}

// Makes the context and its first pbuffer current, or says why not.
bool makeContext(int width, int height, std::string& why) {
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "EGL offers no desktop OpenGL";
        return false;
    }
    if (!chooseConfig()) {
        why = "EGL offers no buffer with 8-bit colour, a 24-bit depth buffer and 8 stencil bits";
        return false;
    }
    // No version asked: the compatibility profile, as a window's context under X has.
    egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, nullptr);
    if (egl.context == EGL_NO_CONTEXT) {
        why = "EGL cannot make an OpenGL context";
        return false;
    }
    egl.surface = makeSurface(width, height);
    if (egl.surface == EGL_NO_SURFACE ||
        !eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
        why = "EGL cannot make a buffer of " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels to draw into";
        return false;
    }
    egl.width = width;
    egl.height = height;
    return true;
}
} // namespace

bool openEglContext(int width, int height, std::string& why) {
    if (eglContextOpen()) {
        return resizeEglSurface(width, height, why);
    }
    if (!openDisplay(why) || !makeContext(width, height, why)) {
        closeEglContext();
        return false;
    }
    return true;
}

bool resizeEglSurface(int width, int height, std::string& why) {
    if (width == egl.width && height == egl.height) {
        return true;
    }
    const EGLSurface surface = makeSurface(width, height);
    if (surface == EGL_NO_SURFACE || !eglMakeCurrent(egl.display, surface, surface, egl.context)) {
        if (surface != EGL_NO_SURFACE) {
            eglDestroySurface(egl.display, surface);
        }
        why = "EGL cannot make a buffer of " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels to draw into";
        return false;
    }
    eglDestroySurface(egl.display, egl.surface);
    egl.surface = surface;
    egl.width = width;
    egl.height = height;
    return true;
}

bool eglContextOpen() { return egl.context != EGL_NO_CONTEXT && egl.surface != EGL_NO_SURFACE; }

int eglSurfaceWidth() { return egl.width; }
int eglSurfaceHeight() { return egl.height; }

void closeEglContext() {
    if (egl.display != EGL_NO_DISPLAY) {
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (egl.surface != EGL_NO_SURFACE) {
            eglDestroySurface(egl.display, egl.surface);
        }
        if (egl.context != EGL_NO_CONTEXT) {
            eglDestroyContext(egl.display, egl.context);
        }
        eglTerminate(egl.display);
    }
    egl = EglState();
}
