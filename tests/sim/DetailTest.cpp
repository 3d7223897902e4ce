// The obstacles drawn at their levels of detail (ObjectSet::render and drawShadows): the bound on
// what coarser spheres change in a crowded picture against the same picture at full detail, and
// the spheres and shadows that the occlusion grid leaves out changing no pixel.

#include "render/Renderer.h"
#include "sim/Objects.h"
#include "draw/ShadowCache.h"

#include "base/Utilities.h"
#include "scene/World.h"
#include "draw/OcclusionGrid.h"
#include "draw/Shapes.h"
#include "draw/ViewVolume.h"
#include "support/GlContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// A thousand spheres spread over a 5000-unit board at random heights, radii 40 to 160, random
// turns and colours, from a fixed generator.
std::vector<Object> crowd() {
    std::vector<Object> out;
    unsigned state = 20261221u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int k = 0; k < 1000; ++k) {
        const double heading = 360.0 * next();
        const Vector3d centre(-2400.0 + 4800.0 * next(), -2400.0 + 4800.0 * next(), 1500.0 * next());
        const double radius = 40.0 + 120.0 * next();
        const RGBAcolor color(static_cast<float>(next()), static_cast<float>(next()),
                              static_cast<float>(next()), 1.0f);
        out.push_back(Object(ObjectShape::SPHERE, centre, radius, 2.0 * radius, heading, color));
    }
    return out;
}

// The crowd seen from the outer zoom distance, lit as in the program, shadows first (their
// outlines, flat, under the world's shadow matrix) and the spheres after.
class DetailPictureTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        setVersion(3);
        objects.objects = crowd();
        renderer().viewport(0, 0, WIDTH, HEIGHT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_NORMALIZE);
        glEnable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        world.initializeLighting();
    }
    void TearDown() override {
        limitDetail(DETAIL_LEVELS - 1);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }

    /// Loads the camera of eye and the lights, and leaves the world's shadow matrix in shadow.
    void loadView(float* shadow) const {
        renderer().matrixMode(MatrixStack::Projection);
        renderer().loadIdentity();
        renderer().perspective(30.0, static_cast<double>(WIDTH) / HEIGHT, 50.0, 100000.0);
        renderer().matrixMode(MatrixStack::ModelView);
        renderer().loadIdentity();
        renderer().lookAt(eye.x, eye.y, eye.z, 0.0, 0.0, 300.0, 0.0, 0.0, 1.0);
        world.setLightPositions(Vector3d(0.0, 0.0, 500.0));
        world.makeShadowMatrix(shadow);
    }

    /// The frame as the program draws it: the bodies first, recorded in a grid, then the shadows
    /// that the bodies do not hide, with GL_LESS, each outline in one winding when frontOnly.
    void drawBodiesFirst(bool frontOnly) const {
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        float shadow[16];
        loadView(shadow);
        OcclusionGrid covers(ViewVolume::current(), renderer().limits().depthBits);
        objects.render(ViewVolume::current(), nullptr, &covers);
        glDisable(GL_LIGHTING);
        glColor3f(0.12f, 0.12f, 0.12f);
        glDepthFunc(GL_LESS);
        renderer().pushMatrix();
        renderer().multMatrix(shadow);
        objects.drawShadows(shadow, shadows, nullptr, 1e9, &covers, frontOnly);
        renderer().popMatrix();
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_LIGHTING);
    }

    void drawFrame(bool bodies = true, bool outlines = true) const {
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        float shadow[16];
        loadView(shadow);
        glDisable(GL_LIGHTING);
        glColor3f(0.12f, 0.12f, 0.12f);
        renderer().pushMatrix();
        renderer().multMatrix(shadow);
        if (outlines) {
            // No time limit: every outline is made in the first frame.
            objects.drawShadows(shadow, shadows, nullptr, 1e9);
        } else {
            objects.draw();
        }
        renderer().popMatrix();
        glEnable(GL_LIGHTING);
        if (bodies) {
            hidden = objects.render(ViewVolume::current(), nullptr, nullptr, skipHidden);
        }
    }

    /// The shadow outlines kept from frame to frame, as the display pass keeps them.
    mutable ShadowCache shadows;
    /// Whether drawFrame leaves out the bodies that nearer ones hide, and how many it left out.
    bool skipHidden = true;
    mutable int hidden = 0;

    std::vector<unsigned char> frameAtDetail(int coarsest) {
        limitDetail(coarsest);
        drawFrame();
        return testsupport::readRgb(WIDTH, HEIGHT);
    }

    // Counted after frameAtDetail at the same limit, which made the shadow outlines.
    int polygonsAtDetail(int coarsest) {
        limitDetail(coarsest);
        return testsupport::countFeedback([this] { drawFrame(); }, 1 << 26).polygons;
    }

    /// The outer zoom distance, from above the -x, -y corner.
    Vector3d eye{-6500.0, -6500.0, 5300.0};
    World world{Rect3d(Vector3d(-10000, -10000, -10000), Vector3d(10000, 10000, 10000)),
                Rect3d(Vector3d(-2500, -2500, -200), Vector3d(2500, 2500, 0)), 10, 10};
    ObjectSet objects;
};

// At most 0.5 % of the pixels may differ by more than 8 of 255 in a channel, while the coarse
// levels really are drawn (a tenth fewer polygons at the least).
TEST_F(DetailPictureTest, CoarseSpheresChangeFewPixels) {
    const std::vector<unsigned char> full = frameAtDetail(0);
    const int fullPolygons = polygonsAtDetail(0);
    const std::vector<unsigned char> coarse = frameAtDetail(DETAIL_LEVELS - 1);
    const int coarsePolygons = polygonsAtDetail(DETAIL_LEVELS - 1);
    ASSERT_EQ(full.size(), coarse.size());
    const int differing = testsupport::differingPixels(full, coarse, 8);
    int background = 0;
    for (std::size_t p = 0; p < full.size(); p += 3) {
        // The clear colour, as the corner shows it.
        background += full[p] == full[0] && full[p + 1] == full[1] && full[p + 2] == full[2] ? 1 : 0;
    }
    const int pixels = WIDTH * HEIGHT;
    EXPECT_LE(differing, pixels / 200) << differing << " of " << pixels << " pixels differ";
    // The crowd fills a good part of the picture, so the bound is not met by an empty frame.
    EXPECT_LT(background, pixels * 3 / 4);

    EXPECT_LT(coarsePolygons, fullPolygons * 9 / 10) << coarsePolygons << " of " << fullPolygons;
}

// Leaving out the spheres that nearer ones hide changes no pixel, seen from far above the crowd
// (where the spheres are too small to hide a cell) and from low beside it, where many are left out.
TEST_F(DetailPictureTest, SpheresLeftOutAsHiddenChangeNoPixel) {
    struct View {
        Vector3d eye;
        int leftOut;
    };
    const View views[] = {
        {{-6500.0, -6500.0, 5300.0}, 0}, {{-3400.0, -2600.0, 500.0}, 20}, {{0.0, -2300.0, 900.0}, 20}};
    for (const View& view : views) {
        const Vector3d& from = view.eye;
        eye = from;
        skipHidden = false;
        drawFrame();
        const std::vector<unsigned char> all = testsupport::readRgb(WIDTH, HEIGHT);
        EXPECT_EQ(hidden, 0);
        skipHidden = true;
        drawFrame();
        const std::vector<unsigned char> skipped = testsupport::readRgb(WIDTH, HEIGHT);
        EXPECT_GE(hidden, view.leftOut) << "from " << from;
        const int differing = testsupport::differingPixels(all, skipped);
        EXPECT_EQ(differing, 0) << "from " << from << ", " << hidden << " left out";
    }
}

// A shadow's outline covers exactly the pixels of the flattened sphere, at every level of
// detail: the shadows of the crowd alone, drawn both ways, are the same picture.
TEST_F(DetailPictureTest, OutlinesCoverThePixelsOfTheFlattenedSpheres) {
    for (int coarsest = 0; coarsest < DETAIL_LEVELS; ++coarsest) {
        limitDetail(coarsest);
        drawFrame(false, false);
        const std::vector<unsigned char> flattened = testsupport::readRgb(WIDTH, HEIGHT);
        drawFrame(false, true);
        const std::vector<unsigned char> outlined = testsupport::readRgb(WIDTH, HEIGHT);
        const int differing = testsupport::differingPixels(flattened, outlined);
        int shadow = 0;
        for (std::size_t p = 0; p < flattened.size(); p += 3) {
            shadow += flattened[p] != flattened[0] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "coarsest level " << coarsest;
        EXPECT_GT(shadow, WIDTH * HEIGHT / 10) << "coarsest level " << coarsest;
    }
}

// Views of the crowd: far above it (the spheres small in the window), from the outer zoom
// distance, low beside it and from within it.
const Vector3d CROWD_VIEWS[] = {{-12000.0, -12000.0, 9000.0},
                                {-6500.0, -6500.0, 5300.0},
                                {-3400.0, -2600.0, 500.0},
                                {0.0, -2300.0, 900.0}};

// Every sphere that the grid calls hidden, drawn when the grid is asked (after the nearer ones
// and before the farther ones, as the frame would draw it), passes no fragment of the depth test:
// each is drawn into the stencil buffer alone, which counts the fragments that pass.
TEST_F(DetailPictureTest, SpheresTheGridHidesPassNoFragment) {
    for (const Vector3d& from : CROWD_VIEWS) {
        eye = from;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        float shadow[16];
        loadView(shadow);
        const ViewVolume view = ViewVolume::current();
        std::vector<std::pair<double, const Object*>> order;
        for (const Object& object : objects.objects) {
            order.emplace_back(view.depth(object.position), &object);
        }
        std::sort(order.begin(), order.end());
        OcclusionGrid grid(view, renderer().limits().depthBits);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        int hidden = 0;
        for (const auto& entry : order) {
            const Object& object = *entry.second;
            if (view.excludesSphere(object.position, SHELL_SCALE * object.radius)) {
                continue;
            }
            if (grid.hides(object.position, SHELL_SCALE * object.radius)) {
                ++hidden;
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDepthMask(GL_FALSE);
                object.draw(view);
                glDepthMask(GL_TRUE);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glDisable(GL_STENCIL_TEST);
                continue;
            }
            object.render(view);
            grid.add(object.position, object.radius,
                     detailLevel(view.projectedRadius(object.position, object.radius)));
        }
        std::vector<unsigned char> stencil(static_cast<std::size_t>(WIDTH) * HEIGHT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        const long passing =
            std::count_if(stencil.begin(), stencil.end(), [](unsigned char v) { return v != 0; });
        EXPECT_EQ(passing, 0) << "from " << from << ", " << hidden << " hidden";
        EXPECT_GE(hidden, 20) << "from " << from;
    }
}

// Drawing the bodies first and then only the shadows they do not hide, with GL_LESS and (the eye
// being above the shadows' plane) one winding per outline, gives the picture of the shadows
// drawn first and every body after them.
TEST_F(DetailPictureTest, BodiesFirstThenUnhiddenShadowsGiveTheSamePicture) {
    for (const Vector3d& from : CROWD_VIEWS) {
        eye = from;
        // The outlines made once, at no time limit, so that both frames draw the same ones.
        drawFrame();
        drawFrame();
        const std::vector<unsigned char> before = testsupport::readRgb(WIDTH, HEIGHT);
        for (const bool frontOnly : {false, true}) {
            drawBodiesFirst(frontOnly);
            const std::vector<unsigned char> after = testsupport::readRgb(WIDTH, HEIGHT);
            const int differing = testsupport::differingPixels(before, after);
            EXPECT_EQ(differing, 0) << "from " << from << (frontOnly ? ", one winding" : "");
        }
    }
}

} // namespace
