// The fixed-function backend in a real context: a mesh lights exactly the pixels that its vertices
// sent one at a time light, textured or lit; the stencil reads back as the stencil test wrote it;
// the saved state comes back whole; and a text's width is its glyphs' advances.

#include "render/Renderer.h"

#include "render/BitmapFont.h"
#include "render/Solids.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A row of 64 pixels takes 192 bytes in RGB and 64 in stencil, both multiples of four, so GL's
// default pack alignment adds no padding to the rows that frame() makes room for.
constexpr int SIDE = 64;

class FixedRendererGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the renderer's calls below need a current context.
        GlTest::SetUp();
        const Renderer& r = renderer();
        r.viewport(0, 0, SIDE, SIDE);
        r.matrixMode(MatrixStack::Projection);
        r.loadIdentity();
        // The projection multiplies the current matrix, hence the identity before it. The eye set
        // below is about 5.6 from the origin, where a 40 degree view reaches about 2.0 to each
        // side, so the sphere of radius 1.2 and the cube of side 1.5 (1.3 from centre to corner)
        // fit whole.
        r.perspective(40.0, 1.0, 1.0, 100.0);
        r.matrixMode(MatrixStack::ModelView);
        r.loadIdentity();
        r.lookAt(3.0, -4.0, 2.5, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    }
    void TearDown() override {
        renderer().viewport(0, 0, 800, 600);
        renderer().disable(Capability::Lighting);
        renderer().disable(Capability::Light0);
        renderer().disable(Capability::Texture2D);
        renderer().disable(Capability::StencilTest);
    }

    // Reads the whole viewport, three bytes a pixel for colour and one for stencil. GL gives the
    // bottom row first, so pixel (x, y) of a stencil frame is at y * SIDE + x with y counted
    // upwards.
    std::vector<unsigned char> frame(PixelFormat format = PixelFormat::Rgb) const {
        std::vector<unsigned char> pixels(SIDE * SIDE * (format == PixelFormat::Rgb ? 3 : 1));
        renderer().readPixels(0, 0, SIDE, SIDE, format, pixels.data());
        return pixels;
    }

    // Depth and stencil are cleared along with the colour, so that what an earlier drawing left
    // there cannot hide or alter the next one when two frames are compared.
    void clearAll() const {
        renderer().clearColor(0.1f, 0.2f, 0.3f, 1.0f);
        renderer().clear(CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL);
    }
};

// The mesh's own vertices, sent one at a time in the order of its runs.
void sendImmediately(const Mesh& mesh) {
    const Renderer& r = renderer();
    for (const MeshRun& run : mesh.runs) {
        r.begin(run.primitive);
        // A run is a range of the index list, not of the vertices: the index found at k picks the
        // vertex. Vertex 2, for example, has its texture coordinates at 4 and 5 and its position
        // at 6 to 8.
        for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
            const std::size_t v = mesh.indices[k];
            // Texture coordinates and normals are optional, and both must go before the vertex,
            // which takes the values current when it is sent.
            if (!mesh.texCoords.empty()) {
                r.texCoord(mesh.texCoords[2 * v], mesh.texCoords[2 * v + 1]);
            }
            if (!mesh.normals.empty()) {
                r.normal(mesh.normals[3 * v], mesh.normals[3 * v + 1], mesh.normals[3 * v + 2]);
            }
            r.vertex(mesh.positions[3 * v], mesh.positions[3 * v + 1], mesh.positions[3 * v + 2]);
        }
        r.end();
    }
}

TEST_F(FixedRendererGlTest, AMeshLightsThePixelsOfItsVerticesSentOneAtATime) {
    const Renderer& r = renderer();
    const float light[4] = {1.0f, -1.0f, 2.0f, 0.0f};
    const float color[4] = {0.8f, 0.3f, 0.2f, 1.0f};
    // GL transforms a light's position by the model-view matrix of the moment, so this call relies
    // on the camera from SetUp being in place. The last component, 0, makes it a direction rather
    // than a point.
    r.light(0, LightParameter::Position, light);
    r.enable(Capability::Lighting);
    r.enable(Capability::Light0);
    r.material(LightParameter::AmbientAndDiffuse, color);
    const Mesh meshes[] = {solidSphere(1.2, 25, 25), solidCube(1.5), solidIcosahedron()};
    clearAll();
    // Two empty frames would also be equal, so the immediate drawing is first required to differ
    // from this bare background.
    const std::vector<unsigned char> background = frame();
    for (const Mesh& mesh : meshes) {
        clearAll();
        sendImmediately(mesh);
        const std::vector<unsigned char> expected = frame();
        ASSERT_NE(expected, background) << "nothing drawn";
        clearAll();
        const MeshId id = r.createMesh(mesh);
        ASSERT_NE(id, 0u);
        r.drawMesh(id);
        EXPECT_EQ(frame(), expected) << mesh.vertexCount() << " vertices";
        r.releaseMesh(id);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixedRendererGlTest, ATexturedQuadMeshDrawsAsItsCornersSentOneAtATime) {
    const Renderer& r = renderer();
    // A 2 by 2 texture of four colours, repeated.
    const unsigned char texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    const TextureId texture = r.createTexture();
    r.textureSampling(false, true);
    r.textureImage(2, 2, texels);
    r.enable(Capability::Texture2D);
    r.textureMode(TextureMode::Decal);
    Mesh quad;
    quad.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // Coordinates up to 3 repeat the texture three times along each side, giving 6 by 6 blocks of
    // colour, so wrong coordinates or a lost repeat would show in the pixels.
    quad.texCoords = {0, 0, 3, 0, 3, 3, 0, 3};
    quad.indices = {0, 1, 2, 3};
    // One run covers all four indices. The mesh has no normals, so sendImmediately sends none.
    quad.runs = {{MeshPrimitive::Quads, 0, 4}};
    clearAll();
    const std::vector<unsigned char> background = frame();
    sendImmediately(quad);
    const std::vector<unsigned char> expected = frame();
    ASSERT_NE(expected, background) << "nothing drawn";
    clearAll();
    const MeshId id = r.createMesh(quad);
    r.drawMesh(id);
    EXPECT_EQ(frame(), expected);
    r.releaseMesh(id);
    r.releaseTexture(texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixedRendererGlTest, TheStencilReadsBackAsTheTestWroteIt) {
    const Renderer& r = renderer();
    clearAll();
    r.matrixMode(MatrixStack::Projection);
    r.loadIdentity();
    // One unit is now one pixel, so the rectangle's corners below are pixel coordinates.
    r.ortho(0, SIDE, 0, SIDE, -1, 1);
    r.matrixMode(MatrixStack::ModelView);
    r.loadIdentity();
    r.enable(Capability::StencilTest);
    r.stencilFunc(Compare::Always, 1, 1);
    // The test always passes and nothing nearer is in the cleared depth buffer, so the third
    // action applies and writes the reference value 1. Outside the rectangle the cleared 0 stays.
    r.stencilOp(StencilAction::Keep, StencilAction::Keep, StencilAction::Replace);
    r.rect(8, 16, 24, 40);
    const std::vector<unsigned char> stencil = frame(PixelFormat::Stencil);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // A pixel is lit when its centre is covered: column 8 has its centre at 8.5 and is
            // inside, column 24 at 24.5 is not. That makes 16 by 24 pixels.
            const bool inside = x >= 8 && x < 24 && y >= 16 && y < 40;
            ASSERT_EQ(stencil[static_cast<std::size_t>(y * SIDE + x)], inside ? 1 : 0) << x << ", " << y;
        }
    }
}

TEST_F(FixedRendererGlTest, SavedStateComesBackWhole) {
    const Renderer& r = renderer();
    r.enable(Capability::DepthTest);
    r.disable(Capability::Blend);
    r.color(0.25f, 0.5f, 0.75f, 1.0f);
    r.blendFunc(BlendFactor::One, BlendFactor::Zero);
    // Everything set above is changed to something else before the restore, so a value that was
    // not saved shows up as the later one.
    r.saveState();
    r.disable(Capability::DepthTest);
    r.enable(Capability::Blend);
    r.color(1.0f, 1.0f, 1.0f, 0.5f);
    r.blendFunc(BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha);
    r.matrixMode(MatrixStack::Projection);
    r.restoreState();
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Blue tells the two colours apart: 0.75 was saved, 1.0 set afterwards.
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ONE);
    // The matrix mode came back too: a translation goes to the model-view, as the driver's.
    r.translate(1.0f, 2.0f, 3.0f);
    float kept[16];
    GLfloat driver[16];
    r.getMatrix(MatrixStack::ModelView, kept);
    glGetFloatv(GL_MODELVIEW_MATRIX, driver);
    // Had the renderer and the driver returned to different matrix modes, the translation would
    // have reached only one of the two model-view matrices. The comparison is exact, with no
    // tolerance.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(kept[k], driver[k]) << k;
    }
}

TEST_F(FixedRendererGlTest, TheContextsLimitsAreTheDriversAndATextsWidthItsGlyphs) {
    const RendererLimits limits = renderer().limits();
    GLint depth = 0;
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    EXPECT_EQ(limits.depthBits, depth);
    EXPECT_EQ(limits.maxViewportWidth, dims[0]);
    EXPECT_EQ(limits.maxViewportHeight, dims[1]);
    EXPECT_GT(limits.stencilBits, 0);
    // In the fixed font each of the seven characters, the space included, advances 9 pixels, 63 in
    // all. The proportional font below needs the sum of its glyphs' own widths.
    EXPECT_EQ(renderer().textWidth(RenderFont::Fixed9By15, "Press h"), 7 * 9);
    EXPECT_EQ(renderer().textWidth(RenderFont::Helvetica12, "Wi"),
              bitmapGlyphWidth(BITMAP_HELVETICA_12, 'W') + bitmapGlyphWidth(BITMAP_HELVETICA_12, 'i'));
    EXPECT_EQ(renderer().textWidth(RenderFont::TimesRoman24, ""), 0);
}

} // namespace
