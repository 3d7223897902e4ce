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

    /// Draws the mesh of key, uploading build() on first use. A mesh belongs to the renderer that
    /// made it: drawn while another one is current (a test's recorder), it is made anew there.
    template <typename Build> void draw(const Key& key, Build build) {
        const Renderer* current = &renderer();
        auto found = meshes.find(key);
        if (found == meshes.end()) {
            found = meshes.emplace(key, Made{current, current->createMesh(build())}).first;
        } else if (found->second.backend != current) {
            found->second = Made{current, current->createMesh(build())};
        }
        current->drawMesh(found->second.mesh);
    }

private:
    /// A mesh and the renderer that made it.
    struct Made {
        const Renderer* backend;
        MeshId mesh;
    };

    static void release(void* cache) {
        auto& meshes = static_cast<MeshCache*>(cache)->meshes;
        for (const auto& entry : meshes) {
            // A mesh of another renderer than the current one is not this one's to free.
            if (entry.second.backend == &renderer()) {
                renderer().releaseMesh(entry.second.mesh);
            }
        }
        meshes.clear();
    }

    /// The meshes made in the renderer, until DrawingObjects frees them.
    std::map<Key, Made> meshes;
};
