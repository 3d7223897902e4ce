#include "app/ui/Display.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "app/SceneSetup.h"
#include "support/CaseNames.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using apptest::WINDOW_HEIGHT;
using apptest::WINDOW_WIDTH;

// What a drawn frame holds, read back from the back buffer before any swap.
struct Frame {
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> stencil;
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];

    const unsigned char* pixel(int x, int y) const {
        return &rgb[3 * (static_cast<size_t>(y) * WINDOW_WIDTH + x)];
    }
    int stencilAt(int x, int y) const { return stencil[static_cast<size_t>(y) * WINDOW_WIDTH + x]; }

    // The shadow colour 0.12 of 255 in every channel, give or take the rounding.
    bool isShadow(int x, int y) const {
        const unsigned char* p = pixel(x, y);
        return p[0] >= 29 && p[0] <= 32 && p[1] >= 29 && p[1] <= 32 && p[2] >= 29 && p[2] <= 32;
    }

    // The window pixel on which a world point lands.
    bool project(const Vector3d& p, int& x, int& y) const {
        GLdouble wx, wy, wz;
        if (gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) {
            return false;
        }
        x = static_cast<int>(std::lround(wx));
        y = static_cast<int>(std::lround(wy));
        return x >= 0 && x < WINDOW_WIDTH && y >= 0 && y < WINDOW_HEIGHT && wz > 0.0 && wz < 1.0;
    }

    // Where the ray through a pixel's centre meets the plane z = 0; false if it does not.
    bool boardPlanePoint(int x, int y, Vector3d& hit) const {
        GLdouble n[3], f[3];
        gluUnProject(x + 0.5, y + 0.5, 0.0, modelview, projection, viewport, &n[0], &n[1], &n[2]);
        gluUnProject(x + 0.5, y + 0.5, 1.0, modelview, projection, viewport, &f[0], &f[1], &f[2]);
        if (!(n[2] > 0.0 && f[2] < 0.0)) {
            return false;
        }
        const double t = n[2] / (n[2] - f[2]);
        hit = Vector3d(n[0] + t * (f[0] - n[0]), n[1] + t * (f[1] - n[1]), 0.0);
        return true;
    }
};

Frame drawAndRead() {
    drawScene();
    Frame f;
    f.rgb.resize(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    f.stencil.resize(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, f.stencil.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetDoublev(GL_MODELVIEW_MATRIX, f.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, f.projection);
    glGetIntegerv(GL_VIEWPORT, f.viewport);
    return f;
}

// Distance from a point to the nearest edge of the present square that holds it: positive inside
// a present square, negative outside every one (in the gaps or beyond the board).
double insidePresentSquare(const Vector3d& p, int version) {
    const double cell = 500.0;
    const double half = version > 2 ? 0.9 * cell / 2 : cell / 2;
    const int i = static_cast<int>(std::floor((p.x + 2500.0) / cell));
    const int j = static_cast<int>(std::floor((p.y + 2500.0) / cell));
    double best = -1e30;
    // The neighbours too: a point just outside one square may be nearest to another.
    for (int di = -1; di <= 1; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
            const int si = i + di;
            const int sj = j + dj;
            if (si < 0 || si >= 10 || sj < 0 || sj >= 10 || (version > 2 && (si + sj) % 2 != 0)) {
                continue;
            }
            const double cx = -2500.0 + (si + 0.5) * cell;
            const double cy = -2500.0 + (sj + 0.5) * cell;
            const double inside = std::min(half - std::fabs(p.x - cx), half - std::fabs(p.y - cy));
            best = std::max(best, inside);
        }
    }
    return best;
}

// The start scene seen from farther out, so that the whole board and sky around it show, with
// the balloon over square (2, 2), its shadow clear of every obstacle.
class DisplayTest : public apptest::SceneTest {
protected:
    void SetUp() override {
        apptest::SceneTest::SetUp();
        balloon.position = BALLOON_ABOVE_SQUARE;
        camera =
            Camera(Vector3d(0.0, 0.0, 0.0), 315.0, 35.0, 10000.0, 30.0f, 800.0f / 600.0f, 50.0f, 100000.0f);
        setVersion(1);
        camera.updateEye(0.0);
        setVersion(3);
    }

    static inline const Vector3d BALLOON_ABOVE_SQUARE{-1250.0, -1250.0, 300.0};
};

class DisplayVersionTest : public DisplayTest, public ::testing::WithParamInterface<int> {};

TEST_F(DisplayTest, VersionOneBlendsNothingAndLeavesTheStencilClear) {
    setVersion(1);
    const Frame f = drawAndRead();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    int marked = 0;
    for (const unsigned char s : f.stencil) {
        marked += s != 0;
    }
    EXPECT_EQ(marked, 0);
    // No obstacle and no projected shadow: where they would be, the plain board shows.
    for (const Vector3d& p :
         {apptest::shadowPoint(apptest::OBSTACLE_ON_SQUARE), apptest::OBSTACLE_ON_SQUARE}) {
        int x, y;
        ASSERT_TRUE(f.project(p, x, y));
        const unsigned char* c = f.pixel(x, y);
        EXPECT_FALSE(f.isShadow(x, y)) << p;
        EXPECT_EQ(c[0], c[1]) << "grey board expected at " << p;
        EXPECT_EQ(c[1], c[2]) << "grey board expected at " << p;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(DisplayVersionTest, BlendsWithSourceAlphaAndRestoresTheShadowPassState) {
    setVersion(GetParam());
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    drawScene();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (const GLboolean m : mask) {
        EXPECT_EQ(m, GL_TRUE);
    }
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Whether a point of the board's plane lies within the shadow disc of an obstacle or the balloon,
// short of its edge by margin units.
bool inShadowCore(const Vector3d& p, double margin) {
    const Vector3d casters[] = {apptest::OBSTACLE_ON_SQUARE, apptest::OBSTACLE_OVER_GAP,
                                apptest::OBSTACLE_BEYOND_EDGE, balloon.position};
    const double radii[] = {apptest::OBSTACLE_RADIUS, apptest::OBSTACLE_RADIUS, apptest::OBSTACLE_RADIUS,
                            balloon.radius};
    for (int k = 0; k < 4; ++k) {
        const Vector3d s = apptest::shadowPoint(casters[k]);
        if (std::hypot(p.x - s.x, p.y - s.y) < radii[k] - margin) {
            return true;
        }
    }
    return false;
}

// The marks are cut to the rectangle the shadows can cover: nothing outside the present squares
// is marked, and within them everything under a shadow is.
TEST_P(DisplayVersionTest, StencilMarksThePresentSquaresUnderTheShadows) {
    const int version = GetParam();
    setVersion(version);
    const Frame f = drawAndRead();
    // Pixels whose ray meets z = 0 well outside every present square hold 0; those well inside
    // one and under a shadow hold 1. Those within 30 units of an edge (a few pixels) are left out.
    int shaded = 0, outside = 0;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            Vector3d hit;
            const double d = f.boardPlanePoint(x, y, hit) ? insidePresentSquare(hit, version) : -1e30;
            if (d > 30.0 && inShadowCore(hit, 30.0)) {
                ++shaded;
                ASSERT_EQ(f.stencilAt(x, y), 1) << "pixel " << x << ", " << y << " over " << hit;
            } else if (d < -30.0) {
                ++outside;
                ASSERT_EQ(f.stencilAt(x, y), 0) << "pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(shaded, 300);
    EXPECT_GT(outside, 20000);
}

// With the balloon below the board's top only the obstacles cast shadows, all of them within
// 1300 units of the board's centre along the view's way ahead (y - x, the camera looking from
// +x, -y): the present squares well beyond them lie above the shadows' rectangle in the window
// and get no mark.
TEST_P(DisplayVersionTest, NoMarksBeyondTheRectangleTheShadowsCover) {
    const int version = GetParam();
    setVersion(version);
    balloon.position = Vector3d(-1250.0, -1250.0, -100.0);
    const Frame f = drawAndRead();
    int beyond = 0;
    for (int y = 0; y < WINDOW_HEIGHT; y += 2) {
        for (int x = 0; x < WINDOW_WIDTH; x += 2) {
            Vector3d hit;
            if (f.boardPlanePoint(x, y, hit) && hit.y - hit.x > 2000.0 &&
                insidePresentSquare(hit, version) > 30.0) {
                ++beyond;
                ASSERT_EQ(f.stencilAt(x, y), 0) << "pixel " << x << ", " << y << " over " << hit;
            }
        }
    }
    EXPECT_GT(beyond, 1000);
}

TEST_P(DisplayVersionTest, ShadowColourOnlyWhereTheStencilIsSet) {
    setVersion(GetParam());
    const Frame f = drawAndRead();
    int shadows = 0;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            if (f.isShadow(x, y)) {
                ++shadows;
                ASSERT_EQ(f.stencilAt(x, y), 1) << "shadow colour off the board at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(shadows, 300);
}

INSTANTIATE_TEST_SUITE_P(WithShadows, DisplayVersionTest, ::testing::Values(2, 3), testsupport::versionName);

TEST_F(DisplayTest, ShadowsFallOnPresentSquaresOnly) {
    const Vector3d balloonShadow = apptest::shadowPoint(BALLOON_ABOVE_SQUARE);
    const Vector3d onSquare = apptest::shadowPoint(apptest::OBSTACLE_ON_SQUARE);
    const Vector3d overGap = apptest::shadowPoint(apptest::OBSTACLE_OVER_GAP);
    const Vector3d beyondEdge = apptest::shadowPoint(apptest::OBSTACLE_BEYOND_EDGE);
    const struct {
        int version;
        const Vector3d& point;
        bool shadow;
    } cases[] = {
        {2, balloonShadow, true}, {2, onSquare, true}, {2, overGap, true},  {2, beyondEdge, false},
        {3, balloonShadow, true}, {3, onSquare, true}, {3, overGap, false}, {3, beyondEdge, false},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        const Frame f = drawAndRead();
        int x, y;
        ASSERT_TRUE(f.project(c.point, x, y)) << c.point;
        EXPECT_EQ(f.isShadow(x, y), c.shadow) << "version " << c.version << " at " << c.point;
    }
}

TEST_F(DisplayTest, BalloonAtOrBelowTheBoardTopCastsNoShadow) {
    setVersion(2);
    // Sunk into the board, out of sight: a shadow would still land on the board beside it.
    balloon.position = Vector3d(-1250.0, -1250.0, -100.0);
    const Frame f = drawAndRead();
    int x, y;
    ASSERT_TRUE(f.project(apptest::shadowPoint(balloon.position), x, y));
    EXPECT_FALSE(f.isShadow(x, y));
    ASSERT_TRUE(f.project(apptest::shadowPoint(apptest::OBSTACLE_ON_SQUARE), x, y));
    EXPECT_TRUE(f.isShadow(x, y));
}

TEST_F(DisplayTest, SwitchingFromVersionOneShowsObstaclesAndShadowsNextFrame) {
    int x, y;
    setVersion(1);
    Frame f = drawAndRead();
    ASSERT_TRUE(f.project(apptest::OBSTACLE_ON_SQUARE, x, y));
    const unsigned char* before = f.pixel(x, y);
    EXPECT_EQ(before[0], before[2]);

    setVersion(2);
    f = drawAndRead();
    const unsigned char* red = f.pixel(x, y);
    EXPECT_GT(red[0], red[2] + 40) << "the red obstacle";
    ASSERT_TRUE(f.project(apptest::shadowPoint(apptest::OBSTACLE_ON_SQUARE), x, y));
    EXPECT_TRUE(f.isShadow(x, y));
}

TEST_F(DisplayTest, DisplayFnReportsPendingErrorsAfterDisplay) {
    const struct {
        bool provoke;
        const char* report;
    } cases[] = {
        {false, ""},
        {true,
         "OpenGL error detected: At checkpoint After display\n    Invalid enumerated type as argument.\n"},
    };
    for (const auto& c : cases) {
        if (c.provoke) {
            glEnable(0x7FFF);
        }
        ::testing::internal::CaptureStderr();
        displayFn();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
