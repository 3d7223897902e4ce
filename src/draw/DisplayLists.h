#pragma once
// Geometry compiled once into OpenGL display lists and replayed from then on, one list per key.
// A list replays the same vertices, normals and texture coordinates in the same order as the calls
// that built it, in feedback mode too, so a cached shape draws exactly as the immediate one did.
// DrawingObjects owns them all, with the drawing's one helper texture: they are made on first use
// and freed together when the window goes.

#include "draw/MeshCache.h"

#include <GL/gl.h>

#include <map>

/// The complete white texture of one texel, made in the current context on first use and freed
/// with the drawing's other objects (DrawingObjects::releaseAll).
GLuint helperTexture();

/// One display list per key, compiled from the drawing calls on first use and replayed after.
template <typename Key> class ListCache {
public:
    ListCache() { DrawingObjects::adopt(this, release); }
    ~ListCache() { DrawingObjects::disown(this); }
    ListCache(const ListCache&) = delete;
    ListCache& operator=(const ListCache&) = delete;

    /// Replays the list of key, compiling it from build on first use. Without a context that
    /// can hold lists (glGenLists gives 0) build runs directly every time.
    template <typename Build> void call(const Key& key, Build build) {
        auto found = lists.find(key);
        if (found == lists.end()) {
            const GLuint id = glGenLists(1);
            if (id == 0) {
                build();
                return;
            }
            glNewList(id, GL_COMPILE);
            build();
            glEndList();
            found = lists.emplace(key, id).first;
        }
        glCallList(found->second);
    }

private:
    static void release(void* cache) {
        auto& lists = static_cast<ListCache*>(cache)->lists;
        for (const auto& entry : lists) {
            glDeleteLists(entry.second, 1);
        }
        lists.clear();
    }

    /// The lists made in the program's one GL context, until DrawingObjects frees them.
    std::map<Key, GLuint> lists;
};
