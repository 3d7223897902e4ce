/*
 * Makes the one-texel white texture when it is first asked for and registers its deletion with
 * DrawingObjects.
 */
#include "draw/DisplayLists.h"

namespace {
GLuint texel = 0;

// The helper texture as one more object of the owner's.
struct HelperTextureOwner {
    HelperTextureOwner() {
        DrawingObjects::adopt(this, [](void*) {
            if (texel != 0) {
                glDeleteTextures(1, &texel);
                // Zero makes the next helperTexture call build the texture again after a release.
                texel = 0;
            }
        });
    }
    ~HelperTextureOwner() { DrawingObjects::disown(this); }
};
} // namespace

GLuint helperTexture() {
    static HelperTextureOwner owner;
    if (texel == 0) {
        constexpr unsigned char WHITE[4] = {255, 255, 255, 255};
        glGenTextures(1, &texel);
        // Only the call that makes the texture changes the binding, so callers bind the returned
        // name themselves.
        glBindTexture(GL_TEXTURE_2D, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, WHITE);
    }
    return texel;
}
