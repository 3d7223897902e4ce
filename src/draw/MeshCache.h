#pragma once
// Meshes uploaded through the renderer once and drawn from then on, one mesh per key. A mesh sends
// the same vertices, normals and texture coordinates in the same order every time it is drawn,
// so a cached shape draws exactly as it was built. DrawingObjects owns them all: they are made on
// first use and freed together when the window goes.

#include "render/Renderer.h"

#include <map>

/// The one owner of the drawing's objects in the renderer: the meshes of every MeshCache. The
/// sky's textures are not among them: they live to the end of the program.
class DrawingObjects {
public:
    /// How a cache frees its meshes: called with the cache.
    using Release = void (*)(void* cache);
    /// Takes a cache's meshes into the owner's care; disown before the cache goes.
    static void adopt(void* cache, Release release);
    static void disown(void* cache);
    /// Frees every mesh of every cache; the caches are then empty and build their meshes anew
    /// when next drawn.
    static void releaseAll();
};

/// One mesh per key, uploaded from the mesh that build returns on first use and drawn after.
template <typename Key> class MeshCache {
public:
    MeshCache() { DrawingObjects::adopt(this, release); }
    ~MeshCache() { DrawingObjects::disown(this); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// Draws the mesh of key, uploading build() on first use.
    template <typename Build> void draw(const Key& key, Build build) {
        auto found = meshes.find(key);
        if (found == meshes.end()) {
            found = meshes.emplace(key, renderer().createMesh(build())).first;
        }
        renderer().drawMesh(found->second);
    }

private:
    static void release(void* cache) {
        auto& meshes = static_cast<MeshCache*>(cache)->meshes;
        for (const auto& entry : meshes) {
            renderer().releaseMesh(entry.second);
        }
        meshes.clear();
    }

    /// The meshes made in the renderer, until DrawingObjects frees them.
    std::map<Key, MeshId> meshes;
};
