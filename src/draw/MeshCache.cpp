/*
 * Keeps one program-wide list of caches and their release functions, so that a single call empties
 * them all while they stay registered.
 */
#include "draw/MeshCache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The caches holding meshes, each with the function that frees them.
std::vector<std::pair<void*, DrawingObjects::Release>>& caches() {
    // Built during the first adopt, so it outlives a static cache whose constructor adopts and
    // whose destructor disowns.
    static std::vector<std::pair<void*, DrawingObjects::Release>> adopted;
    return adopted;
}
} // namespace

void DrawingObjects::adopt(void* cache, Release release) { caches().emplace_back(cache, release); }

void DrawingObjects::disown(void* cache) {
    auto& all = caches();
    all.erase(std::remove_if(all.begin(), all.end(), [cache](const auto& c) { return c.first == cache; }),
              all.end());
}

void DrawingObjects::releaseAll() {
    for (const auto& cache : caches()) {
        cache.second(cache.first);
    }
}
