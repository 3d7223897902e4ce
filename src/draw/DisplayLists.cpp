#include "draw/DisplayLists.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The caches holding lists, each with the function that frees them.
std::vector<std::pair<void*, DrawingObjects::Release>>& caches() {
    static std::vector<std::pair<void*, DrawingObjects::Release>> adopted;
    return adopted;
}

GLuint texel = 0;
} // namespace

void DrawingObjects::adopt(void* cache, Release release) { caches().emplace_back(cache, release); }

void DrawingObjects::disown(void* cache) {
    auto& all = caches();
    all.erase(std::remove_if(all.begin(), all.end(), [cache](const auto& c) { return c.first == cache; }),
              all.end());
}

GLuint DrawingObjects::helperTexture() {
    if (texel == 0) {
        constexpr unsigned char WHITE[4] = {255, 255, 255, 255};
        glGenTextures(1, &texel);
        glBindTexture(GL_TEXTURE_2D, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, WHITE);
    }
    return texel;
}

void DrawingObjects::releaseAll() {
    for (const auto& cache : caches()) {
        cache.second(cache.first);
    }
    if (texel != 0) {
        glDeleteTextures(1, &texel);
        texel = 0;
    }
}
