// The one owner of the drawing's display lists and helper texture: what the shapes make in a real
// context is all gone after releaseAll, and drawing afterwards makes them again.

#include "draw/DisplayLists.h"
#include "draw/Shapes.h"

#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The display-list names in use among the first few hundred.
std::vector<GLuint> listsInUse() {
    std::vector<GLuint> names;
    for (GLuint id = 1; id < 512; ++id) {
        if (glIsList(id) == GL_TRUE) {
            names.push_back(id);
        }
    }
    return names;
}

class DrawingObjectsTest : public testsupport::GlTest {};

TEST_F(DrawingObjectsTest, ReleaseAllFreesEveryListAndTheHelperTexture) {
    DrawingObjects::releaseAll();
    ASSERT_TRUE(listsInUse().empty());
    // A sphere per radius at full detail, a coarse unit sphere, and the read-back of a
    // sphere's scale, which binds the helper texture.
    drawSphere(10.0);
    drawSphere(20.0);
    drawSphere(10.0, 1);
    drawShelledSphere(30.0);
    sphereListScale(5.0, 0);
    const GLuint texel = helperTexture();
    const std::vector<GLuint> made = listsInUse();
    EXPECT_GE(made.size(), 4u);
    EXPECT_EQ(glIsTexture(texel), GL_TRUE);

    DrawingObjects::releaseAll();
    for (const GLuint id : made) {
        EXPECT_EQ(glIsList(id), GL_FALSE) << "list " << id;
    }
    EXPECT_TRUE(listsInUse().empty());
    EXPECT_EQ(glIsTexture(texel), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The caches start over: the next drawing makes its lists again, and a new texture.
    drawSphere(10.0);
    EXPECT_EQ(listsInUse().size(), 1u);
    EXPECT_NE(helperTexture(), 0u);
    DrawingObjects::releaseAll();
    EXPECT_TRUE(listsInUse().empty());
}

} // namespace
