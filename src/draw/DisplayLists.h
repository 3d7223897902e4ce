#pragma once
// Geometry compiled once into OpenGL display lists and replayed from then on, one list per key.
// A list replays the same vertices, normals and texture coordinates in the same order as the calls
// that built it, in feedback mode too, so a cached shape draws exactly as the immediate one did.

#include <GL/gl.h>

#include <map>

/// One display list per key, compiled from the drawing calls on first use and replayed after.
template <typename Key> class ListCache {
public:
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
    /// The lists live as long as the program's one GL context; they are never deleted.
    std::map<Key, GLuint> lists;
};
