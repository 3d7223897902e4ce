// The door before a backend is chosen, and the choice: every entry of the empty renderer does
// nothing and answers identity matrices, an empty viewport and no error; useRenderer makes a
// backend current, for the drawing to reach through renderer().

#include "render/Renderer.h"

#include <gtest/gtest.h>

namespace {

int pushes = 0;

TEST(RendererTest, TheEmptyRendererDoesNothingAndUseRendererChoosesABackend) {
    const Renderer nothing;
    const Renderer* before = &renderer();
    useRenderer(nothing);
    float m[16];
    renderer().getMatrix(MatrixStack::Projection, m);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(m[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
    }
    int viewport[4] = {1, 2, 3, 4};
    renderer().getViewport(viewport);
    EXPECT_EQ(viewport[2], 0);
    EXPECT_EQ(renderer().nextError(), 0u);
    EXPECT_EQ(renderer().createMesh(Mesh()), 0u);
    EXPECT_EQ(renderer().limits().depthBits, 0);
    renderer().pushMatrix();
    renderer().drawText(RenderFont::Fixed9By15, 0, 0, "nothing");

    Renderer counting;
    counting.pushMatrix = [] { ++pushes; };
    useRenderer(counting);
    renderer().pushMatrix();
    renderer().pushMatrix();
    EXPECT_EQ(pushes, 2);
    // An entry the backend left as it was still does nothing.
    renderer().popMatrix();
    useRenderer(*before);
}

} // namespace
